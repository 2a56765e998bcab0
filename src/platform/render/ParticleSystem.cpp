// ParticleSystem: emission, simulation and billboard geometry.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/BuiltinAsset.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/core/ReflectMath.h"
#include "platform/render/Sprite.h"

namespace dj {

// Nested records register under flat names.
using ParticleBurst = ParticleSystem::Burst;
using ParticleEmission = ParticleSystem::Emission;

DJ_REGISTER_RECORD(ParticleBurst) {
  t.Field("time", &ParticleBurst::time);
  t.Field("count", &ParticleBurst::count);
}
DJ_REGISTER_RECORD(ParticleEmission) {
  t.Field("enabled", &ParticleEmission::enabled);
  t.Field("rateOverTime", &ParticleEmission::rateOverTime);
  t.Field("rateOverTimeMultiplier", &ParticleEmission::rateOverTimeMultiplier);
  t.Field("rateOverDistance", &ParticleEmission::rateOverDistance);
  t.Field("bursts", &ParticleEmission::bursts);
}
DJ_REGISTER(ParticleSystem) {
  t.Field("duration", &ParticleSystem::duration);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startDelay", &ParticleSystem::startDelay);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startSizeRandom", &ParticleSystem::startSizeRandom);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("drag", &ParticleSystem::drag);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("shapeBox", &ParticleSystem::shapeBox);
  t.Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
  t.Field("emission", &ParticleSystem::emission);
  t.Field("subEmitters", &ParticleSystem::subEmitters);
  t.Field("subEmitterCount", &ParticleSystem::subEmitterCount);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Method("Play", &ParticleSystem::Play);
  // The cast picks the overload without arguments, as Stop also has one taking a flag.
  t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  t.Method("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float kPi = 3.14159265358979f;

Material* DefaultParticleMaterial() {
  return BuiltinAsset<Material>("builtin/Default-Particle", [] {
    auto m = std::make_unique<Material>(Material::Shader::Particle, Color::white());
    // This mode is also what makes CameraGeometry sort these particles back to front.
    m->renderMode = Material::RenderMode::Transparent;
    m->doubleSided = true;
    Sprite* glow = ArtGenerator::Get("glow");
    m->SetMainTexture(glow ? glow->texture.get() : nullptr);
    m->SetName("Default-Particle");
    return m;
  });
}
}  // namespace

// Returns a value from 0 up to but not including 1. The state must not be zero, because the shifts
// and xors would then give zero forever.
float ParticleSystem::Rand() {
  // xorshift32: cheap, deterministic per system.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so rounding cannot
  // reach 1.
  return (rng_ >> 8) * (1.0f / 16777216.0f);
}

// Sizes the pool from maxParticles and the current quality budget, with a minimum of 1: 100
// particles at a budget of 0.5 give 50 slots. It is called before emitting and simulating, so a
// changed setting takes effect there.
void ParticleSystem::EnsureCapacity() {
  int cap = std::max(1, static_cast<int>(std::lround(std::max(0, maxParticles) * QualitySettings::current().particleBudget)));
  if (static_cast<int>(particles_.size()) != cap) {
    particles_.resize(cap);
    order_.reserve(cap);
    orderScratch_.reserve(cap);
    // When the pool shrinks, the live particles past the new end are dropped.
    count_ = std::min(count_, cap);
  }
}

void ParticleSystem::Awake() {
  // Setting the lowest bit keeps the derived seed from being zero, which Rand could not leave.
  rng_ = randomSeed ? randomSeed : static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
  EnsureCapacity();
  if (sharedMaterials.empty()) SetSharedMaterial(DefaultParticleMaterial());
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Forgets the last position, so distance covered while disabled emits nothing.
  havePrev_ = false;
}

// Marks the children as sub-emitters. If a child's own Start ran earlier and called Play, it still
// emits nothing by itself, because Simulate checks isSub_ as well.
void ParticleSystem::Start() {
  for (auto& s : subEmitters)
    if (ParticleSystem* p = s.get(); p && p != this) {
      p->isSub_ = true;
      p->playing_ = true;  // sub-emitters are driven by their parent
    }
  if (playOnAwake && !isSub_ && !playing_) Play();
}

// Resumes a paused system where it was; otherwise restarts the cycle and its delay. Particles
// still alive are kept in both cases.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  EnsureCapacity();
  playing_ = true;
  time_ = 0;
  cycle_ = 0;
  emitAccumulator_ = 0;
  delayLeft_ = startDelay;
  havePrev_ = false;
}

// Without `clear`, live particles go on moving and ageing until their lifetime ends, since Update
// does not depend on playing_.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
  count_ = 0;
  bounds_ = Bounds(transform().position());
}

ParticleSystem* ParticleSystem::GetSubEmitterSystem(int index) const {
  if (index < 0 || index >= static_cast<int>(subEmitters.size())) return nullptr;
  return subEmitters[index].get();
}

// Live particles fill slots 0 to count_ - 1, and a full pool silently drops the request. `at` is a
// world position and is read only when atPosition is true.
void ParticleSystem::Spawn(Vector3 at, bool atPosition) {
  if (count_ >= static_cast<int>(particles_.size())) return;
  Particle& p = particles_[count_++];
  Vector3 local, dir;
  switch (shape) {
    case Shape::Point:
      local = {};
      dir = Vector3::forward();
      break;
    case Shape::Cone: {
      // The square root spreads points evenly over the disc: a random 0.25 gives half the radius,
      // which encloses a quarter of the area.
      float a = Rand() * 2 * kPi, r = std::sqrt(Rand()) * shapeRadius;
      local = {std::cos(a) * r, std::sin(a) * r, 0};
      // Stops at 89 degrees because the tangent grows without limit towards 90.
      float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
      // Particles lean outwards in proportion to their distance from the axis: straight ahead at
      // the centre, the full shapeAngle at the rim. With almost no radius the lean is random
      // instead.
      float rr = shapeRadius > 1e-4f ? r / shapeRadius : std::sqrt(Rand());
      dir = Vector3(std::cos(a) * rr * spread, std::sin(a) * rr * spread, 1).normalized();
      break;
    }
    case Shape::Sphere: {
      // A uniform z with a uniform angle covers the sphere's surface evenly, without crowding at
      // the poles; the cube root below does the same for the volume.
      float z = Rand() * 2 - 1, a = Rand() * 2 * kPi, s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(a), s * std::sin(a), z};
      local = dir * (shapeRadius * std::cbrt(Rand()));
      break;
    }
    case Shape::Box:
      local = {(Rand() - 0.5f) * shapeBox.x, (Rand() - 0.5f) * shapeBox.y, (Rand() - 0.5f) * shapeBox.z};
      dir = Vector3::forward();
      break;
  }
  const Transform& t = transform();
  if (simulationSpace == SimulationSpace::World) {
    p.position = atPosition ? at + t.TransformDirection(local) : t.TransformPoint(local);
    p.velocity = t.TransformDirection(dir) * startSpeed;
  } else {
    p.position = atPosition ? t.InverseTransformPoint(at) + local : local;
    p.velocity = dir * startSpeed;
  }
  // Randomness only shrinks: a size of 2 with 0.5 gives sizes between 1 and 2.
  p.size = startSize * (1 - startSizeRandom * Rand());
  p.age = 0;
  // The minimum keeps the age / lifetime division in CameraGeometry valid.
  p.lifetime = std::max(0.01f, startLifetime);
  p.color = startColor;
}

// Works on a stopped system too, and ignores emission.enabled.
void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  for (int i = 0; i < count; ++i) Spawn({}, false);
}

void ParticleSystem::Update() {
  // A sub-emitter with no live particles has nothing to advance.
  if (!isSub_ || count_ > 0) Simulate(Time::deltaTime());
}

// Emits first, then ages and moves every live particle and rebuilds the bounds, so particles born
// in this step are also advanced by dt.
void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  EnsureCapacity();
  const Transform& t = transform();
  // Emission.
  if (playing_ && !isSub_) {
    if (delayLeft_ > 0) {
      // The step that uses up the delay emits nothing; emission begins with the next one.
      delayLeft_ -= dt;
    } else {
      float prev = time_;
      time_ += dt;
      if (emission.enabled) {
        // The fraction is carried over: 10 per second over 0.25 s adds 2.5, so 2 spawn and 0.5
        // waits for the next step.
        emitAccumulator_ += std::max(0.0f, emission.rateOverTime * emission.rateOverTimeMultiplier) * dt;
        // The window includes its start but not its end, so a burst on the boundary of two
        // consecutive steps is not fired by both.
        for (const Burst& b : emission.bursts)
          if (b.time >= prev && b.time < time_)
            for (int i = 0; i < b.count; ++i) Spawn({}, false);
        if (emission.rateOverDistance > 0) {
          Vector3 pos = t.position();
          // The first step after Play or enabling only records the position, as there is no
          // earlier one to measure from.
          if (havePrev_) distanceAccumulator_ += Vector3::Distance(pos, prevPosition_) * emission.rateOverDistance;
          prevPosition_ = pos;
          havePrev_ = true;
        }
        int n = static_cast<int>(emitAccumulator_) + static_cast<int>(distanceAccumulator_);
        emitAccumulator_ -= static_cast<int>(emitAccumulator_);
        distanceAccumulator_ -= static_cast<int>(distanceAccumulator_);
        for (int i = 0; i < n; ++i) Spawn({}, false);
      }
      if (time_ >= duration) {
        if (looping) {
          // Keeps the overshoot: at a duration of 2, a time of 2.1 continues at 0.1. The lower
          // limit avoids a modulo by zero.
          time_ = std::fmod(time_, std::max(duration, 1e-3f));
          ++cycle_;
        } else {
          // Ends emission only; the particles already alive are still simulated below.
          playing_ = false;
        }
      }
    }
  }
  // Simulation; dead particles swap with the last live one.
  const Vector3 gravity = Vector3(0, -9.81f * gravityModifier, 0);
  // Local-space velocities need gravity turned into the object's frame, so that it still pulls
  // down in the world.
  const Vector3 g = simulationSpace == SimulationSpace::World ? gravity : t.InverseTransformDirection(gravity);
  // An exponential factor makes drag independent of the frame rate: two half steps multiply to the
  // same value as one full step.
  const float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < count_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      Vector3 world = simulationSpace == SimulationSpace::World ? p.position : t.TransformPoint(p.position);
      for (auto& s : subEmitters)
        if (ParticleSystem* sub = s.get(); sub && sub != this && sub->emission.enabled) {
          // An idle sub-emitter skips its own Simulate, so its pool is brought up to date here
          // before spawning.
          sub->EnsureCapacity();
          for (int k = 0; k < subEmitterCount; ++k) sub->Spawn(world, true);
        }
      // `i` is not advanced, because the particle moved into this slot has not been processed yet.
      particles_[i] = particles_[--count_];
      continue;
    }
    p.velocity = (p.velocity + g * dt) * damp;
    p.position += p.velocity * dt;
    Vector3 w = simulationSpace == SimulationSpace::World ? p.position : t.TransformPoint(p.position);
    // Pads by the largest full size the particle can reach. A quad's corner lies about 0.71 of its
    // size from the centre, so it stays inside at any rotation.
    float s = p.size * std::max(1.0f, endSizeMultiplier);
    lo = Vector3::Min(lo, w - Vector3(s, s, s));
    hi = Vector3::Max(hi, w + Vector3(s, s, s));
    ++i;
  }
  bounds_ = count_ > 0 ? Bounds::FromMinMax(lo, hi) : Bounds(t.position());
}

// Rebuilds one camera-facing quad per particle in the scratch mesh. The corners are already in
// world space, hence the identity matrix.
const Mesh* ParticleSystem::CameraGeometry(const Camera& cam, Matrix4x4& localToWorld, Mesh& m) {
  localToWorld = Matrix4x4::identity();
  m.vertices.clear();
  m.colors.clear();
  m.uv.clear();
  m.normals.clear();
  m.triangles.clear();
  if (count_ == 0) return nullptr;
  const Transform& ct = cam.transform();
  const Vector3 right = ct.right(), up = ct.up(), toCam = ct.forward() * -1.0f;
  const Transform& t = transform();
  const bool world = simulationSpace == SimulationSpace::World;
  // Alpha-blended particles (a material's Transparent mode, or none: the default particle
  // material blends) go back to front along the view; additive ones need no order.
  const Material* mat = sharedMaterial();
  const bool sorted = !mat || mat->renderMode == Material::RenderMode::Transparent;
  order_.clear();
  const Vector3 camPos = ct.position(), camFwd = ct.forward();
  for (int i = 0; i < count_; ++i) {
    const Vector3 c0 = world ? particles_[i].position : t.TransformPoint(particles_[i].position);
    // Depth is measured along the camera's forward axis, not as straight distance; unsorted
    // systems store 0 and keep the pool order.
    order_.push_back({sorted ? Vector3::Dot(c0 - camPos, camFwd) : 0.0f, i});
  }
  if (sorted) StableSortReusing(order_, orderScratch_, [](const DrawOrder& a, const DrawOrder& b) { return a.depth > b.depth; });
  for (const DrawOrder& o : order_) {
    const Particle& p = particles_[o.index];
    float k = p.age / p.lifetime;
    // Half the edge length, since the corners are offset both ways: size 2 with an end multiplier
    // of 3 at mid-life gives 2 * 2 * 0.5 = 2.
    float size = p.size * (1 + (endSizeMultiplier - 1) * k) * 0.5f;
    // endColor is a factor on the particle's own colour that fades in with age, so white leaves it
    // unchanged.
    Color c = p.color * Color::Lerp(Color::white(), endColor, k);
    Vector3 c0 = world ? p.position : t.TransformPoint(p.position);
    Vector3 r = right * size, u = up * size;
    int base = static_cast<int>(m.vertices.size());
    // Lower left, upper left, upper right, lower right: the two triangles below then run clockwise
    // as seen from the camera, the front side by the mesh convention.
    m.vertices.insert(m.vertices.end(), {c0 - r - u, c0 - r + u, c0 + r + u, c0 + r - u});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    m.colors.insert(m.colors.end(), {c, c, c, c});
    m.normals.insert(m.normals.end(), {toCam, toCam, toCam, toCam});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The arrays were edited directly, so the version has to be bumped for the new geometry to be
  // uploaded.
  m.MarkChanged();
  return &m;
}

}  // namespace dj
