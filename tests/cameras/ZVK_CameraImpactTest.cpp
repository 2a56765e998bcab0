// Chase camera impact kick: which collisions shake the pivot, and a real crash of the
// player vehicle into a wall through the controller's player-collision event.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "platform/physics/Collision.h"

namespace dj::testing {
namespace {

using Mode = ZVK_Camera::CameraMode;

struct ImpactCase {
  const char* name;
  Vector3 relativeVelocity;  // m/s, other side minus the vehicle
  Vector3 normal;            // first contact normal, towards the vehicle
  Mode mode;
  bool collisionOn;
  bool kicks;
};
void PrintTo(const ImpactCase& c, std::ostream* os) { *os << c.name; }

class ChaseCameraImpact : public CameraFixture, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ChaseCameraImpact, KicksOnlyOnHardHitsInThirdPerson) {
  const ImpactCase& c = GetParam();
  MakeRig();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  rig->SetTarget(car);
  rig->TPSCollision = c.collisionOn;
  Step(10);
  rig->cameraMode = rig->lastCameraMode = c.mode;
  const float fovBefore = camera->fieldOfView;

  Collision hit;
  hit.relativeVelocity = c.relativeVelocity;
  hit.contactCount = 1;
  hit.contactPoints[0].normal = c.normal;
  rig->Collision(hit);

  if (c.kicks) {
    // Head-on from the front: the pivot is thrown forward and the view narrows.
    EXPECT_GT(rig->collisionPos.z, 1.5f);
    EXPECT_LT(Quaternion::Angle(rig->collisionRot, Quaternion::identity()), 30.0f);
    EXPECT_GT(Quaternion::Angle(rig->collisionRot, Quaternion::identity()), 1.0f);
    EXPECT_NEAR(rig->targetFieldOfView, fovBefore - 15, 1e-3f);
  } else {
    EXPECT_EQ(rig->collisionPos, Vector3::zero());
    EXPECT_EQ(rig->collisionRot, Quaternion::identity());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseCameraImpact,
    ::testing::Values(ImpactCase{"headOn", {0, 0, -15}, {0, 0, -1}, Mode::TPS, true, true},
                      ImpactCase{"slow", {0, 0, -4}, {0, 0, -1}, Mode::TPS, true, false},
                      ImpactCase{"landing", {0, -20, 0}, {0, 1, 0}, Mode::TPS, true, false},
                      ImpactCase{"sideScrape", {0, 0, -15}, {1, 0, 0}, Mode::TPS, true, false},
                      ImpactCase{"hoodView", {0, 0, -15}, {0, 0, -1}, Mode::FPS, true, false},
                      ImpactCase{"kickOff", {0, 0, -15}, {0, 0, -1}, Mode::TPS, false, false}),
    [](const ::testing::TestParamInfo<ImpactCase>& info) { return info.param.name; });

using ChaseCameraCrash = CameraFixture;

TEST_F(ChaseCameraCrash, IntoAWallKicksThePivotAndItEasesBack) {
  ZVK_SceneManager::Instance();  // registers the spawned vehicle as the player's
  MakeRig();
  rig->TPSFreeFall = false;
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/false);
  MakeWall({0, 0.5f, 8}, {10, 4, 1});
  rig->SetTarget(car);
  Step(1);
  ASSERT_EQ(ZVK_SceneManager::Instance()->activePlayerVehicle.get(), car);

  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    if (car->transform().position().z < 4) car->Rigid()->SetVelocity({0, 0, 15});
    Step(1);
    largest = std::max(largest, rig->pivot->transform().localPosition().magnitude());
  }
  EXPECT_GT(largest, 0.3f);
  Step(100);
  EXPECT_LT(rig->pivot->transform().localPosition().magnitude(), 0.01f);
}

}  // namespace
}  // namespace dj::testing
