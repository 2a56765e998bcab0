// Chase camera modes: cycling with "Change Camera", the mount points and rigs each mode
// uses, unavailable modes, and the fixed rig's repositioning.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "cameras/ZVK_CinematicCamera.h"
#include "cameras/ZVK_FixedCamera.h"
#include "cameras/ZVK_HoodCamera.h"
#include "cameras/ZVK_WheelCamera.h"

namespace dj::testing {
namespace {

using Mode = ZVK_Camera::CameraMode;

class ChaseCameraModes : public CameraFixture {
 protected:
  void SetUp() override {
    MakeRig();
    car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
    hood = scene().CreateObject("Hood", &car->transform())->AddComponent<ZVK_HoodCamera>();
    hood->transform().SetLocalPosition({0, 0.8f, 0.5f});
    wheel = scene().CreateObject("WheelCam", &car->transform())->AddComponent<ZVK_WheelCamera>();
    wheel->transform().SetLocalPosition({1.1f, 0.2f, 1.2f});
    fixed = scene().CreateObject("Fixed Camera")->AddComponent<ZVK_FixedCamera>();
    fixed->transform().SetPosition({8, 2, 20});
    cinematic = scene().CreateObject("Cinematic Camera")->AddComponent<ZVK_CinematicCamera>();
    rig->useTopCameraMode = true;
    rig->SetTarget(car);
    Step(2);  // the cinematic rig makes its pivot before its first frame
  }

  Transform* RigParent() const { return rig->transform().parent(); }

  ZVK_CarControllerV4* car = nullptr;
  ZVK_HoodCamera* hood = nullptr;
  ZVK_WheelCamera* wheel = nullptr;
  ZVK_FixedCamera* fixed = nullptr;
  ZVK_CinematicCamera* cinematic = nullptr;
};

TEST_F(ChaseCameraModes, ChangeCameraCyclesThroughEveryAvailableModeAndMountsTheRig) {
  ASSERT_NE(cinematic->pivot.get(), nullptr);
  struct Expect {
    Mode mode;
    Transform* mount;  // the rig's parent, null when free
    float fov;
  } expected[] = {
      {Mode::FPS, &hood->transform(), 60},
      {Mode::WHEEL, &wheel->transform(), 60},
      // The fixed rig zooms by distance (21.6 m): 60 + (20 - 60) x 1.5 x 21.6 / 50.
      {Mode::FIXED, &fixed->transform(), 34.09f},
      {Mode::CINEMATIC, &cinematic->pivot->transform(), 30},  // set-up value; the rig's 60 next
      {Mode::TOP, nullptr, 10},
      {Mode::TPS, nullptr, 40},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.mode));
    ZVK_InputManager::OnChangeCamera.Raise();  // what the "Change Camera" action raises
    EXPECT_EQ(rig->cameraMode, e.mode);
    Step(1);
    EXPECT_EQ(rig->lastCameraMode, e.mode);
    EXPECT_EQ(RigParent(), e.mount);
    if (e.mount) { EXPECT_LT(Vector3::Distance(rig->transform().position(), e.mount->position()), 1e-3f); }
    EXPECT_NEAR(rig->targetFieldOfView, e.fov, 0.01f);
    EXPECT_EQ(fixed->canTrackNow, e.mode == Mode::FIXED);
  }
  // TOP: 100 m back from the vehicle along the 45/45 degree view, looking at it.
  rig->ChangeCamera(Mode::TOP);
  Step(2);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), car->transform().position()), 100, 0.5f);
  EXPECT_LT(AngleTo(*camera, car->transform().position()), 1.0f);
}

TEST_F(ChaseCameraModes, ModesWithoutMountPointsOrDisabledAreSkipped) {
  rig->useHoodCameraMode = false;
  engine.DestroyImmediate(wheel->gameObject());
  ZVK_InputManager::OnChangeCamera.Raise();
  EXPECT_EQ(rig->cameraMode, Mode::FIXED);

  rig->useFixedCameraMode = rig->useCinematicCameraMode = rig->useTopCameraMode = false;
  for (int i = 0; i < 8; ++i) {
    rig->ChangeCamera();
    EXPECT_EQ(rig->cameraMode, Mode::TPS);
  }
}

TEST_F(ChaseCameraModes, ASetModeWhoseMountIsMissingFallsBackToThirdPerson) {
  engine.DestroyImmediate(hood->gameObject());
  rig->ChangeCamera(Mode::FPS);
  Step(1);
  EXPECT_EQ(rig->cameraMode, Mode::TPS);
  EXPECT_EQ(RigParent(), nullptr);
  Step(60);
  EXPECT_NEAR(Vector3::Dot(camera->transform().position() - car->transform().position(), Vector3::forward()), -5.8f,
              0.3f);
}

TEST_F(ChaseCameraModes, FixedRigJumpsAheadOnceTheVehicleIsTooFar) {
  rig->ChangeCamera(Mode::FIXED);
  Step(1);
  ASSERT_EQ(RigParent(), &fixed->transform());
  car->transform().SetPosition({0, 0.5f, 80});  // 60 m from the rig: beyond maxDistance 50
  Step(1);
  // Open ground: 0.9 x 50 m ahead within 15 degrees, then 5 m back towards the vehicle.
  const Vector3 rel = fixed->transform().position() - car->transform().position();
  EXPECT_NEAR(Vector3(rel.x, 0, rel.z).magnitude(), 40, 1.0f);
  EXPECT_GT(rel.z, 35);
  EXPECT_LT(AngleTo(*camera, car->transform().position()), 8.0f);
}

}  // namespace
}  // namespace dj::testing
