// Chase camera orbit: drags start from the current view, read the pitch signed, reach
// the camera through the drag area, and end by themselves only at speed.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "cameras/ZVK_UI_Drag.h"
#include "platform/ui/PointerEventData.h"

namespace dj::testing {
namespace {

class ChaseCameraOrbit : public CameraFixture {
 protected:
  ZVK_CarControllerV4* Follow(Quaternion heading, bool kinematic = true) {
    MakeRig();
    rig->TPSFreeFall = false;
    ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, kinematic);
    car->transform().SetRotation(heading);
    rig->SetTarget(car);
    Step(20);
    return car;
  }
};

TEST_F(ChaseCameraOrbit, DragStartsFromTheCurrentAnglesAndArrivesThroughTheDragArea) {
  Follow(Quaternion::Euler(0, 30, 0));
  ASSERT_NEAR(rig->transform().eulerAngles().y, 30, 0.5f);
  ZVK_SceneManager::Instance()->activePlayerCamera = rig;
  ZVK_UI_Drag* area = scene().CreateObject("Drag")->AddComponent<ZVK_UI_Drag>();

  PointerEventData drag;
  drag.delta = {50, 20};  // pixels this frame
  area->OnDrag(drag);
  EXPECT_NEAR(rig->orbitX, 30 + 50 * 100 / 1000.0f, 0.5f);
  EXPECT_NEAR(rig->orbitY, 10 - 20 * 100 / 1000.0f, 0.5f);  // from the 10 degree pitch
  Step(1);
  EXPECT_NEAR(rig->transform().eulerAngles().y, 35, 0.5f);

  rig->OnDrag(1, 0);  // by code: divisor 10
  EXPECT_NEAR(rig->orbitX, 45, 0.5f);
}

TEST_F(ChaseCameraOrbit, ACameraLookingUpStartsOrbitingFromItsSignedPitch) {
  Follow(Quaternion::Euler(-20, 0, 0));  // nose up 20: the rig looks 10 degrees up
  ASSERT_NEAR(rig->transform().eulerAngles().x, 350, 1.0f);
  rig->OnDrag(0, 0);
  EXPECT_NEAR(rig->orbitY, -10, 1.0f);
}

TEST_F(ChaseCameraOrbit, OrbitResetWaitsForTwoSecondsAndSpeed) {
  struct Case {
    float speed;  // m/s
    bool ends;
  } cases[] = {{10, true}, {5, false}};  // 36 and 18 km/h around the 25 km/h threshold
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ZVK_CarControllerV4* car = Follow(Quaternion::identity(), /*kinematic=*/false);
    rig->orbitReset = true;
    rig->OnDrag(10, 0);
    for (int i = 0; i < 75; ++i) {  // 1.5 s: still orbiting either way
      car->Rigid()->SetVelocity({0, 0, c.speed});
      Step(1);
    }
    EXPECT_NE(rig->orbitX, 0);
    for (int i = 0; i < 50; ++i) {
      car->Rigid()->SetVelocity({0, 0, c.speed});
      Step(1);
    }
    EXPECT_EQ(rig->orbitX == 0, c.ends);
    engine.DestroyImmediate(car->gameObject());
    engine.DestroyImmediate(rig->gameObject());
  }
}

}  // namespace
}  // namespace dj::testing
