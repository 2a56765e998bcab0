// Chase camera occlusion: a wall between vehicle and camera pulls the camera in front of
// it; triggers, the vehicle's own parts and its coupled trailer do not; in wheel mode it
// falls back to TPS.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "cameras/ZVK_WheelCamera.h"

namespace dj::testing {
namespace {

using Mode = ZVK_Camera::CameraMode;
using ChaseCameraOcclusion = CameraFixture;

// The free camera would sit at z = -5.8, y = 2.5; a wall spans z -3.1..-2.9, so a pulled
// camera sits 0.2 m in front of it at z = -2.7.
struct OcclusionCase {
  const char* name;
  bool wall, triggerWall, ownPart;
  float expectedZ;
  bool wallIsTrailer = false;  // the wall is the vehicle's coupled trailer
};
void PrintTo(const OcclusionCase& c, std::ostream* os) { *os << c.name; }

class ChaseCameraOcclusionCases : public CameraFixture, public ::testing::WithParamInterface<OcclusionCase> {};

TEST_P(ChaseCameraOcclusionCases, PullsTheCameraInFrontOfWallsOnly) {
  const OcclusionCase& c = GetParam();
  MakeRig();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  if (c.wall) {
    BoxCollider* wall = MakeWall({0, 1.5f, -3}, {10, 6, 0.2f});
    if (c.wallIsTrailer) car->attachedTrailer = wall;
  }
  if (c.triggerWall) MakeWall({0, 1.5f, -3}, {10, 6, 0.2f}, /*trigger=*/true);
  if (c.ownPart) MakeWall({0, 1.2f, -2.2f}, {1.5f, 0.3f, 0.3f}, false, &car->transform());  // a rear wing
  rig->SetTarget(car);
  Step(30);
  EXPECT_NEAR(rig->transform().position().z, c.expectedZ, 0.02f);
  EXPECT_LT(AngleTo(*camera, car->transform().position()), 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseCameraOcclusionCases,
                         ::testing::Values(OcclusionCase{"wall", true, false, false, -2.7f},
                                           OcclusionCase{"trigger", false, true, false, -5.8f},
                                           OcclusionCase{"ownPart", false, false, true, -5.8f},
                                           OcclusionCase{"ownPartBeforeWall", true, false, true, -2.7f},
                                           OcclusionCase{"coupledTrailer", true, false, false, -5.8f, true}),
                         [](const ::testing::TestParamInfo<OcclusionCase>& info) { return info.param.name; });

TEST_F(ChaseCameraOcclusion, HiddenWheelCameraFallsBackToThirdPerson) {
  MakeRig();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  SceneObject* mount = scene().CreateObject("WheelCam", &car->transform());
  mount->AddComponent<ZVK_WheelCamera>();
  mount->transform().SetLocalPosition({3, 0, 0});  // beside the car
  rig->SetTarget(car);
  Step(1);
  rig->ChangeCamera(Mode::WHEEL);
  Step(2);
  ASSERT_EQ(rig->cameraMode, Mode::WHEEL);
  ASSERT_FALSE(rig->occluded);

  MakeWall({2, 0.5f, 0}, {0.2f, 3, 3});  // a post between the car and the mount
  Step(1);  // the end-of-frame test sees it
  EXPECT_TRUE(rig->occluded);
  Step(1);
  EXPECT_EQ(rig->cameraMode, Mode::TPS);
  EXPECT_EQ(rig->transform().parent(), nullptr);
  Step(30);
  EXPECT_NEAR(rig->transform().position().z, -5.8f, 0.3f);
}

}  // namespace
}  // namespace dj::testing
