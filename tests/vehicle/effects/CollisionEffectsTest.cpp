// Collisions: driving into a wall hands the hit to the damage record, plays a crash clip
// scaled by the impulse and bursts one set of impact sparks; a wall outside the damage
// filter only raises the player-collision event. Scratch sparks follow the contact
// points of a lasting contact, at most one system per point.
#include <algorithm>

#include "VehicleAudioFixture.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"

namespace dj::test {
namespace {

class CollisionEffects : public VehicleAudioFixture {
 protected:
  void SetUp() override {
    VehicleAudioFixture::SetUp();
    if (IsSkipped()) return;
    Ground();
    wall = engine.activeScene().CreateObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 25});
    wall->AddComponent<BoxCollider>()->size = {12, 3, 1};
    wall->SetLayer(kWallLayer);
    car = SpawnCar();
    ZVK_SceneManager::Instance()->activePlayerVehicle = car;
    ZVK_CarControllerV4::OnZVKPlayerCollision.Add([this](ZVK_CarControllerV4*, const Collision&) { ++playerHits; }, this);
  }
  void TearDown() override {
    ZVK_CarControllerV4::OnZVKPlayerCollision.RemoveAll(this);
    VehicleAudioFixture::TearDown();
  }
  /// Full throttle until the car has hit the wall (or 8 s).
  void DriveIntoTheWall() {
    Input().throttleInput = 1;
    for (int i = 0; i < 400 && playerHits == 0; ++i) Frames(1);
    Input().throttleInput = 0;
  }
  int Playing(const std::vector<Ref<ParticleSystem>>& list) const {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ref<ParticleSystem>& p) { return p && p->isPlaying(); }));
  }

  static constexpr int kWallLayer = 12;  // a layer of its own
  SceneObject* wall = nullptr;
  ZVK_CarControllerV4* car = nullptr;
  int playerHits = 0;
};

TEST_F(CollisionEffects, AHitMakesDamageACrashSoundAndOneSparkBurst) {
  DriveIntoTheWall();
  ASSERT_EQ(playerHits, 1);
  EXPECT_EQ(car->damage.collisions, 1);
  EXPECT_GT(car->damage.lastImpulse.magnitude(), 1000);

  AudioSource* crash = car->crashSound.get();
  ASSERT_TRUE(crash);
  EXPECT_EQ(crash->gameObject()->name(), "Crash Sound AudioSource");
  EXPECT_TRUE(crash->isPlaying());
  const auto& clips = car->Settings()->crashClips;
  EXPECT_NE(std::find_if(clips.begin(), clips.end(), [&](const Ref<AudioClip>& c) { return c.get() == crash->clip.get(); }),
            clips.end());
  EXPECT_NEAR(crash->volume, car->damage.lastImpulse.magnitude() / 10000, 1e-3f);  // heard clamped to 1

  ASSERT_EQ(car->contactSparkeList.size(), 5u);
  EXPECT_EQ(Playing(car->contactSparkeList), 1);
  Transform* holder = car->transform().Find("All Contact Particles");
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->childCount(), 5);

  // The crash is heard, and its object goes once the clip has played.
  const size_t at = audio->captured().size();
  Seconds(0.3f);
  double e = 0;
  for (size_t i = at; i < audio->captured().size(); ++i) e += audio->captured()[i] * audio->captured()[i];
  EXPECT_GT(std::sqrt(e / (audio->captured().size() - at)), 0.01);
  Seconds(3);
  EXPECT_FALSE(car->crashSound);
}

TEST_F(CollisionEffects, AWallOutsideTheDamageFilterOnlyRaisesThePlayerEvent) {
  car->damage.damageFilter = LayerMask(~(1u << kWallLayer));
  DriveIntoTheWall();
  EXPECT_EQ(playerHits, 1);
  EXPECT_EQ(car->damage.collisions, 0);
  EXPECT_FALSE(car->crashSound);
  EXPECT_TRUE(car->contactSparkeList.empty());
}

TEST_F(CollisionEffects, ScratchSparksTakeOneSystemPerContactPointAndStopWithTheContact) {
  Collision scrape;
  scrape.gameObject = wall;
  scrape.relativeVelocity = {0, 0, 3};
  scrape.contactCount = 6;
  for (int i = 0; i < 6; ++i) scrape.contactPoints[static_cast<size_t>(i)].point = {static_cast<float>(i), 0.2f, 2};
  car->OnCollisionStay(scrape);
  ASSERT_EQ(car->scratchSparkeList.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    ParticleSystem* p = car->scratchSparkeList[static_cast<size_t>(i)].get();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->emission.enabled);
    EXPECT_FLOAT_EQ(p->emission.rateOverTimeMultiplier, 3);
    EXPECT_NEAR(p->transform().position().x, static_cast<float>(i), 1e-4f);
  }
  // Slower than 2 m/s: emission off, the systems keep playing out.
  scrape.relativeVelocity = {0, 0, 1};
  car->OnCollisionStay(scrape);
  for (auto& p : car->scratchSparkeList) EXPECT_FALSE(p->emission.enabled);
  car->OnCollisionExit(scrape);
  EXPECT_EQ(Playing(car->scratchSparkeList), 0);
}

}  // namespace
}  // namespace dj::test
