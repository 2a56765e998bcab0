// Hood mount point: a jointed hood point is tied to its vehicle's body; one without a
// vehicle logs and drops its joint and body.
#include "cameras/ZVK_HoodCamera.h"

#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/FixedJoint.h"

namespace dj::testing {
namespace {

using HoodCamera = CameraFixture;

TEST_F(HoodCamera, JointConnectsToTheVehicleOrIsRemovedWithoutOne) {
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/false);
  auto makeHood = [&](Transform* parent) {
    SceneObject* o = scene().CreateObject("Hood", parent);
    o->AddComponent<Rigidbody>()->useGravity = false;
    o->AddComponent<FixedJoint>();
    o->AddComponent<ZVK_HoodCamera>();
    return o;
  };
  SceneObject* mounted = makeHood(&car->transform());
  EXPECT_EQ(mounted->GetComponent<FixedJoint>()->connectedBody.get(), car->Rigid());

  LogCapture log;
  SceneObject* loose = makeHood(nullptr);
  EXPECT_TRUE(log.Contains("Hood camera of 'Hood'"));
  Step(1);
  EXPECT_EQ(loose->GetComponent<FixedJoint>(), nullptr);
  EXPECT_EQ(loose->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace dj::testing
