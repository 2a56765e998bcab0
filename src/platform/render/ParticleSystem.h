// ParticleSystem: CPU particles drawn as camera-facing billboards (smoke, sparks,
// confetti, nitrous flames). Emits over time and in bursts from a point, cone, sphere or
// box; sub-emitters fire where particles die. Storage is reserved once (no per-frame
// allocation); the quality level's particle budget scales maxParticles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"
#include "platform/render/Renderer.h"

namespace dj {

class ParticleSystem : public Renderer {
  DJ_TYPE(ParticleSystem, Renderer)
 public:
  enum class Shape { Point, Cone, Sphere, Box };
  enum class SimulationSpace { Local, World };

  struct Burst {
    DJ_RECORD(Burst)
    float time = 0;  ///< s after the start of each cycle
    int count = 10;
  };
  struct Emission {
    DJ_RECORD(Emission)
    bool enabled = true;
    /// Particles per second; the rate used is rateOverTime × rateOverTimeMultiplier.
    float rateOverTime = 10;
    float rateOverTimeMultiplier = 1;
    /// Particles per metre the system moves (world space).
    float rateOverDistance = 0;
    std::vector<Burst> bursts;
  };

  // Main module.
  float duration = 5;          ///< s of one cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;        ///< s
  float startLifetime = 2;     ///< s
  float startSpeed = 5;        ///< m/s along the shape's direction
  float startSize = 1;         ///< m
  float startSizeRandom = 0;   ///< 0..1: sizes vary down to (1 - this) × startSize
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;   ///< × 9.81 m/s² downwards
  float drag = 0;              ///< 1/s velocity damping
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Shape.
  Shape shape = Shape::Cone;
  float shapeAngle = 25;       ///< cone half angle, degrees
  float shapeRadius = 0.5f;    ///< m
  Vector3 shapeBox{1, 1, 1};   ///< box edge lengths, m
  // Over lifetime.
  float endSizeMultiplier = 1; ///< size at death relative to the start size
  Color endColor{1, 1, 1, 0};  ///< multiplies the start colour at death (fades out by default)
  Emission emission;
  /// Systems that emit `subEmitterCount` particles where each particle of this one dies.
  std::vector<Ref<ParticleSystem>> subEmitters;
  int subEmitterCount = 5;
  uint32_t randomSeed = 0;     ///< 0: seeded from the instance id

  void Play();
  /// Stops emitting; live particles finish unless `clear`.
  void Stop() { Stop(false); }
  void Stop(bool clear);
  void Pause();
  void Clear();
  /// Emits `count` particles now (even while stopped).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  /// Playing, or with particles still alive.
  bool IsAlive() const { return playing_ || count_ > 0; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  int particleCount() const { return count_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  ParticleSystem* GetSubEmitterSystem(int index) const;
  int subEmittersCount() const { return static_cast<int>(subEmitters.size()); }
  /// Advances the simulation (Update calls it with the frame's scaled delta).
  void Simulate(float dt);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  Bounds bounds() const override { return bounds_; }
  bool hasBounds() const override { return count_ > 0; }
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  bool usesScratchGeometry() const override { return true; }

 private:
  struct Particle {
    Vector3 position, velocity;
    float size, age, lifetime;
    Color color;
  };
  void EnsureCapacity();
  void Spawn(Vector3 position, bool atPosition);
  float Rand();
  std::vector<Particle> particles_;
  int count_ = 0;
  struct DrawOrder {
    float depth;
    int index;
  };
  std::vector<DrawOrder> order_, orderScratch_;  // blended particles are drawn far to near
  float time_ = 0, delayLeft_ = 0, emitAccumulator_ = 0, distanceAccumulator_ = 0;
  int cycle_ = 0;
  bool playing_ = false, paused_ = false, isSub_ = false, havePrev_ = false;
  Vector3 prevPosition_;
  uint32_t rng_ = 0;
  Bounds bounds_;
};

DJ_ENUM(ParticleSystem::Shape, "Point", "Cone", "Sphere", "Box");
DJ_ENUM(ParticleSystem::SimulationSpace, "Local", "World");

}  // namespace dj
