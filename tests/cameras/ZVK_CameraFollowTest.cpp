// Chase camera, third-person mode: where the rig sits and looks while following a
// vehicle, reversing and look-back, free fall, pause, field of view, auto focus.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Geometry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace dj::testing {
namespace {

using ChaseCameraFollow = CameraFixture;

TEST_F(ChaseCameraFollow, SitsBehindAndAboveAndLooksAtTheVehicleAsItDrivesAndTurns) {
  MakeRig();
  rig->TPSFreeFall = false;  // the box has no wheels, so it never counts as grounded
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/false);
  Rigidbody* body = car->Rigid();
  rig->SetTarget(car);

  // Drive along +z at 20 m/s, then along +x after a quarter turn.
  auto drive = [&](Vector3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      body->SetVelocity(velocity);
      body->SetAngularVelocity(Vector3::zero());
      Step(1);
    }
  };
  auto expectBehind = [&](const char* leg) {
    SCOPED_TRACE(leg);
    const Transform& vt = car->transform();
    const Vector3 cam = camera->transform().position();
    const Vector3 rel = cam - vt.position();
    // TPSDistance 6 behind (plus the 0.2 m follow offset ahead), TPSHeight 2 above.
    EXPECT_NEAR(Vector3::Dot(rel, vt.forward()), -5.8f, 0.3f);
    EXPECT_NEAR(rel.y, 2.0f, 0.05f);
    EXPECT_NEAR(Vector3::Dot(rel, vt.right()), 0.0f, 0.3f);
    EXPECT_LT(AngleTo(*camera, vt.position()), 12.0f);
  };

  drive({0, 0, 20}, 60);
  expectBehind("straight");
  EXPECT_NEAR(car->speed, 72.0f, 0.5f);
  // Field of view: 40 + (60 - 40) x 72 / 150.
  EXPECT_NEAR(rig->targetFieldOfView, 49.6f, 0.3f);
  EXPECT_NEAR(camera->fieldOfView, 49.6f, 0.5f);

  car->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  car->Rigid()->SetPose(car->transform().position(), Quaternion::Euler(0, 90, 0));
  drive({20, 0, 0}, 1);
  // The rotation is damped: right after the turn the rig still looks mostly along +z.
  EXPECT_GT(Vector3::Dot(rig->transform().forward(), Vector3::forward()), 0.5f);
  drive({20, 0, 0}, 100);
  expectBehind("after the turn");
}

TEST_F(ChaseCameraFollow, ReversingLooksBackAndLookBackInvertsIt) {
  struct Case {
    int direction;
    bool lookBack;
    float side;  // +1: camera ahead of the vehicle, -1: behind it
  } cases[] = {{1, false, -1}, {-1, false, 1}, {-1, true, -1}, {1, true, 1}, {0, false, -1}};
  MakeRig();
  rig->TPSFreeFall = false;
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  car->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
  rig->SetTarget(car);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " look back " << c.lookBack);
    car->direction = c.direction;
    rig->lookBackNow = c.lookBack;
    Step(120);
    const float along = Vector3::Dot(camera->transform().position() - car->transform().position(), Vector3::right());
    EXPECT_NEAR(along, c.side * 5.8f, 0.4f);
    EXPECT_LT(AngleTo(*camera, car->transform().position()), 12.0f);
  }
}

TEST_F(ChaseCameraFollow, AirborneVehicleFreezesTheRotationAfterTheFirstSecond) {
  MakeRig();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  rig->SetTarget(car);
  Step(60);  // > 1 s of game time; the wheel-less box is never grounded
  ASSERT_FALSE(car->isGrounded);
  const Quaternion before = rig->transform().rotation();
  car->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  Step(30);
  EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), before), 0.5f);
  // Position still follows: 6 m back along the frozen heading, with the follow offset
  // turned with the vehicle.
  EXPECT_NEAR(rig->transform().position().z, -6.0f, 0.05f);
  EXPECT_NEAR(rig->transform().position().x, 0.2f, 0.05f);
}

TEST_F(ChaseCameraFollow, PausedGameLeavesTheRigWhereItIs) {
  MakeRig();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  rig->SetTarget(car);
  Step(10);
  const Vector3 before = rig->transform().position();
  Time::SetTimeScale(0);
  car->transform().SetPosition({30, 0.5f, 30});
  Step(10);
  EXPECT_EQ(rig->transform().position(), before);
  Time::SetTimeScale(1);
  Step(1);
  EXPECT_GT(Vector3::Distance(rig->transform().position(), before), 20.0f);
}

TEST_F(ChaseCameraFollow, AutoFocusFitsDistanceAndHeightToTheVehicleSize) {
  MakeRig(/*autoFocus=*/true);
  ZVK_CarControllerV4* car = MakeVehicle({0, 0.5f, 0}, /*kinematic=*/true);
  SceneObject* body = scene().CreateObject("Body", &car->transform());
  body->AddComponent<MeshFilter>()->SetOwnedMesh(Geometry::Box({4, 3, 4}));  // largest half-extent 2
  body->AddComponent<MeshRenderer>();
  rig->SetTarget(car);
  Step(25);  // half-way: moving towards the fit
  EXPECT_LT(rig->TPSDistance, 6.0f);
  EXPECT_GT(rig->TPSDistance, 5.4f);
  Step(200);
  EXPECT_FLOAT_EQ(rig->TPSDistance, 5.4f);
  EXPECT_FLOAT_EQ(rig->TPSHeight, 1.3f);

  // A vehicle without renderers has no size: the configured values stay.
  rig->TPSDistance = 6;
  rig->TPSHeight = 2;
  ZVK_CarControllerV4* bare = MakeVehicle({10, 0.5f, 0}, /*kinematic=*/true, "Bare");
  rig->SetTarget(bare);
  Step(200);
  EXPECT_FLOAT_EQ(rig->TPSDistance, 6.0f);
  EXPECT_FLOAT_EQ(rig->TPSHeight, 2.0f);
}

}  // namespace
}  // namespace dj::testing
