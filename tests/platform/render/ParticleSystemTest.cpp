// CPU particles: emission rate and its multiplier, emission off, stop and play,
// bursts, sub-emitters at particle deaths, the quality budget and trails.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/TrailRenderer.h"

namespace dj {
namespace {

// Steps an engine by hand in ticks of 0.02 s and checks particle counts, play state and the
// geometry built for a camera. Systems start out emitting 10 particles a second that live 100 s,
// so in these short runs none dies unless a test shortens the lifetime or clears them. Tests set
// fields on the component after creating it, and the following ticks act on them. Each test gets a
// fresh engine and scene, but the quality level is reached through static calls and has to be put
// back by hand.
class Particles : public ::testing::Test {
 protected:
  ParticleSystem* Make() {
    auto* ps = engine_.activeScene().CreateObject("Smoke")->AddComponent<ParticleSystem>();
    ps->startLifetime = 100;
    ps->emission.rateOverTime = 10;
    return ps;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest tick, so a product such as 4.9999 is not cut to 4. Run(2)
    // makes 100 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) engine_.Tick(0.02);
  }
  Engine engine_;
};

TEST_F(Particles, RateTimesMultiplierOverTime) {
  struct Case {
    float rate, multiplier;
    int expected;  // after 2 s
  } cases[] = {{10, 1, 20}, {10, 2.5f, 50}, {0, 1, 0}, {30, 0, 0}};
  // Expected counts are rate times multiplier times 2 s, as in 10 * 2.5 * 2 = 50. A zero in either
  // factor stops emission.
  for (const Case& c : cases) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverTime = c.rate;
    ps->emission.rateOverTimeMultiplier = c.multiplier;
    Run(2);
    EXPECT_NEAR(ps->particleCount(), c.expected, 1) << c.rate << " x " << c.multiplier;
    engine_.DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, EmissionOffStopAndPlay) {
  ParticleSystem* ps = Make();
  Run(1);
  EXPECT_TRUE(ps->isPlaying());
  const int n = ps->particleCount();
  ps->emission.enabled = false;
  Run(1);
  EXPECT_EQ(ps->particleCount(), n);  // nothing new, nothing died
  // Switched back on before Stop, so that the unchanged count further down is due to Stop and not
  // to this flag.
  ps->emission.enabled = true;
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // A plain Stop ends emission but leaves living particles, so the system is alive without
  // playing. Stop(true) also removes them.
  EXPECT_TRUE(ps->IsAlive());
  Run(1);
  EXPECT_EQ(ps->particleCount(), n);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Run(0.5f);
  // Half a second at 10 per second, counted from empty: the time spent stopped is not made up for.
  EXPECT_NEAR(ps->particleCount(), 5, 1);
}

TEST_F(Particles, NonLoopingBurstThenEnds) {
  ParticleSystem* ps = Make();
  ps->looping = false;
  ps->duration = 1;
  ps->startLifetime = 0.5f;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 12}};
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 12);
  // At 1.6 s in total, the duration of 1 s is over and the burst, which lives 0.5 s, has died.
  // IsAlive needs both to turn false.
  Run(1.5f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, SubEmitterFiresWhereParticlesDieUnlessItsEmissionIsOff) {
  ParticleSystem* sparks = Make();
  sparks->startLifetime = 0.3f;
  sparks->emission.rateOverTime = 0;
  sparks->emission.bursts = {{0, 4}};
  sparks->looping = false;
  sparks->duration = 1;
  ParticleSystem* flash = Make();
  // Outlasts the run below, so the particles spawned by the deaths are all still there to be
  // counted.
  flash->startLifetime = 5;
  flash->emission.rateOverTime = 100;  // a sub-emitter does not emit on its own
  sparks->subEmitters = {flash};
  sparks->subEmitterCount = 3;
  engine_.Tick(0.02);  // Start runs: the sub-emitter is claimed
  // The tick above may already have emitted particles, so both systems are emptied first. Play
  // then starts the sparks over and their burst at time 0 fires again.
  sparks->Stop(true);
  flash->Clear();
  sparks->Play();
  Run(0.5f);
  // All 4 sparks die at 0.3 s, inside the 0.5 s run, and each death emits 3: 4 * 3 = 12. The
  // flash's own rate of 100 would add about 50 more if it were running.
  EXPECT_EQ(flash->particleCount(), 12);
  EXPECT_EQ(sparks->GetSubEmitterSystem(0), flash);
  // An index past the end of the list gives null.
  EXPECT_EQ(sparks->GetSubEmitterSystem(1), nullptr);
  flash->Clear();
  flash->emission.enabled = false;
  sparks->Play();
  Run(0.5f);
  EXPECT_EQ(flash->particleCount(), 0);
}

TEST_F(Particles, QualityBudgetCapsParticlesAndBillboardsFaceTheCamera) {
  const int before = QualitySettings::GetQualityLevel();
  QualitySettings::SetQualityLevel(0);  // budget 0.25
  ParticleSystem* ps = Make();
  ps->maxParticles = 40;
  ps->emission.rateOverTime = 1000;
  Run(1);
  // The cap is 40 * 0.25 = 10. The rate would produce about 1000 in this second, so the budget
  // alone decides the count.
  EXPECT_EQ(ps->particleCount(), 10);
  // Only EXPECT checks stand between the change and this line, since a failing ASSERT would return
  // early and leave the low level set for later tests.
  QualitySettings::SetQualityLevel(before);

  auto* cam = engine_.activeScene().CreateObject("Cam")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  Mesh scratch;
  Matrix4x4 model;
  const Mesh* m = ps->CameraGeometry(*cam, model, scratch);
  ASSERT_NE(m, nullptr);
  // Each particle is a quad of four corners and two triangles, so 10 particles give 40 vertices.
  EXPECT_EQ(m->vertexCount(), 4 * ps->particleCount());
  EXPECT_EQ(m->triangleCount(), 2 * ps->particleCount());
  // Each quad lies in a plane facing the camera (constant z for a camera looking down +z).
  EXPECT_NEAR(m->vertices[0].z, m->vertices[2].z, 1e-5f);
}

// Alpha-blended particles are drawn far to near along the view (the default particle
// material blends); additive ones keep their order (adding needs none).
TEST_F(Particles, BlendedParticlesComeBackToFrontAdditiveOnesAsEmitted) {
  auto* cam = engine_.activeScene().CreateObject("Cam")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  Material additive(Material::Shader::Particle);
  additive.renderMode = Material::RenderMode::Additive;
  Material blended(Material::Shader::Particle);
  blended.renderMode = Material::RenderMode::Transparent;
  struct Case {
    const char* what;
    Material* material;
    bool sorted;
  };
  for (const Case& c : {Case{"no material", nullptr, true}, Case{"transparent", &blended, true}, Case{"additive", &additive, false}}) {
    ParticleSystem* ps = Make();
    // Leaves Emit as the only source of particles. Zero speed, a point shape and world space then
    // pin each one where the emitter stood, while in local space they would all move along with
    // it.
    ps->emission.enabled = false;
    ps->startSpeed = 0;
    ps->shape = ParticleSystem::Shape::Point;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->SetSharedMaterial(c.material);
    const float zs[] = {2, 9, -4, 5};  // emission order; distance from the camera differs
    for (float z : zs) {
      ps->transform().SetPosition({0, 0, z});
      ps->Emit(1);
    }
    Mesh scratch;
    Matrix4x4 model;
    const Mesh* m = ps->CameraGeometry(*cam, model, scratch);
    ASSERT_NE(m, nullptr) << c.what;
    ASSERT_EQ(m->vertexCount(), 16) << c.what;
    // The first row is emission order, the second far to near. From the camera at z = -10 the
    // distances are 19 for 9, 15 for 5, 12 for 2 and 6 for -4.
    const float want[][4] = {{2, 9, -4, 5}, {9, 5, 2, -4}};
    for (int i = 0; i < 4; ++i) {
      const float z = (m->vertices[i * 4].z + m->vertices[i * 4 + 2].z) * 0.5f;
      EXPECT_NEAR(z, want[c.sorted ? 1 : 0][i], 1e-3f) << c.what << " quad " << i;
    }
    engine_.DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, TrailRecordsPositionsAndForgetsOldOnes) {
  auto* trail = engine_.activeScene().CreateObject("Trail")->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    trail->transform().SetPosition({0, 0, i * 1.0f});
    engine_.Tick(0.02);
  }
  // Each step of 1 m exceeds the minimum spacing of 0.1, so every tick records a point. The ten
  // ticks take 0.2 s, less than the 0.5 s a point is kept.
  EXPECT_EQ(trail->positionCount(), 10);
  // Stops new points from being recorded, so the 1 s run can age out all the old ones.
  trail->emitting = false;
  Run(1);
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace dj
