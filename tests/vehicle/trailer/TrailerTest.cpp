// The truck trailer on the sample car: coupling through the attach points, pulling,
// uncoupling, the refusal window, brakes while uncoupled, lamps, wheel models and a trailer
// authored already coupled.
#include <gtest/gtest.h>

#include "../VehicleFixture.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/Light.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/trailer/ZVK_TrailerAttachPoint.h"
#include "vehicle/trailer/ZVK_TruckTrailer.h"

namespace dj::test {
namespace {

using Motion = ConfigurableJointMotion;

// The sample car with a tow point 2.4 m behind its centre and a two-axle trailer whose
// hitch sits on it: the trailer stands on its own wheels when uncoupled.
class Trailer : public VehicleFixture {
 protected:
  // The tow point in the car's space, and the distance from the trailer's origin forward to its
  // hitch.
  static constexpr float kHitchZ = -2.4f, kHitchY = 0.5f, kTongue = 2.4f;

  // The trailer can couple in two ways: authoredCoupled connects the joint to the car before the
  // first frame, and hitchPoints gives the trailer an attach point that touches the car's. With
  // both off it stays uncoupled.
  void Build(bool authoredCoupled = false, bool hitchPoints = true) {
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr) << Errors();
    SceneObject* mounts = engine.activeScene().CreateObject("Mounts", &car->transform());
    // No attach point is added here on purpose: the first coupling test checks that the tow point
    // gets one at run time.
    SceneObject* hitch = engine.activeScene().CreateObject("Hitch", &mounts->transform());
    hitch->transform().SetLocalPosition({0, kHitchY, kHitchZ});

    SceneObject* t = engine.activeScene().CreateObject("Trailer");
    // With the car at the origin this is z = -2.4 - 2.4 = -4.8, so the hitch, 2.4 m ahead of the
    // trailer's origin, lands exactly on the tow point and the attach points overlap from the
    // start.
    t->transform().SetPosition({0, kHitchY, kHitchZ - kTongue});
    auto* box = t->AddComponent<BoxCollider>();
    box->center = {0, 0.35f, 0};
    box->size = {1.8f, 0.7f, 3.4f};
    body = t->AddComponent<Rigidbody>();
    body->mass = 600;
    trailer = t->AddComponent<ZVK_TruckTrailer>();
    // Called by hand, and before the lines below: they use COM and the Wheel Colliders and Wheel
    // Models nodes, which Build does not create itself.
    trailer->Reset();
    body->mass = 600;  // Reset makes it 5000 kg, heavy for the sample car
    trailer->COM->transform().SetLocalPosition({0, 0, 0});
    const float axleZ[2] = {1.0f, -1.0f};
    for (int i = 0; i < 4; ++i) {
      // i / 2 picks the axle and i % 2 the side: 0 is front left, 1 front right, 2 rear left, 3
      // rear right. The mount sits at 0.5 - 0.05 = 0.45 m; less the 0.35 m radius that leaves 0.1
      // m down to y = 0, half of the suspension travel.
      const Vector3 at{i % 2 ? 0.8f : -0.8f, -0.05f, axleZ[i / 2]};
      SceneObject* wc = engine.activeScene().CreateObject("W" + std::to_string(i), t->transform().Find("Wheel Colliders"));
      wc->transform().SetLocalPosition(at);
      auto* w = wc->AddComponent<WheelCollider>();
      w->radius = 0.35f;
      w->suspensionDistance = 0.2f;
      w->suspensionSpring = {30000, 2500, 0.5f};
      SceneObject* model = engine.activeScene().CreateObject("M" + std::to_string(i), t->transform().Find("Wheel Models"));
      trailer->trailerWheels.push_back({w, model});
    }
    legs = engine.activeScene().CreateObject("Legs", &t->transform());
    trailer->legs = legs;
    lamp = AddLamp(*t);

    joint = t->AddComponent<ConfigurableJoint>();
    // The joint's anchor, the attach point below and Gap() all use this same local point; move
    // them together.
    joint->anchor = {0, 0, kTongue};
    // These motions and the 20 degree pitch limits are the authored state. Uncoupling sets every
    // motion to Free, and the tests expect coupling to bring these values back.
    joint->xMotion = joint->yMotion = joint->zMotion = Motion::Locked;
    joint->angularXMotion = Motion::Limited;
    joint->lowAngularXLimit.limit = -20;
    joint->highAngularXLimit.limit = 20;
    if (authoredCoupled) joint->connectedBody = car->Rigid();
    if (hitchPoints) {
      SceneObject* p = engine.activeScene().CreateObject("Hitch Point", &t->transform());
      p->transform().SetLocalPosition({0, 0, kTongue});
      p->AddComponent<ZVK_TrailerAttachPoint>()->Reset();
    }
  }

  ZVK_Light* AddLamp(SceneObject& t) {
    SceneObject* o = engine.activeScene().CreateObject("Brake Lamp", &t.transform());
    o->transform().SetLocalPosition({0.7f, 0.4f, -1.7f});
    // The authored intensity is the brightness that the lamp test expects while the car brakes.
    o->AddComponent<Light>()->intensity = 1;
    auto* l = o->AddComponent<ZVK_Light>();
    l->lightType = ZVK_Light::LightType::BrakeLight;
    return l;
  }

  /// Distance between the trailer's hitch and the car's tow point (m).
  float Gap() const {
    const Vector3 a = trailer->transform().TransformPoint({0, 0, kTongue});
    const Vector3 b = car->transform().TransformPoint({0, kHitchY, kHitchZ});
    return Vector3::Distance(a, b);
  }
  // Both links must agree; a link held by only one side does not count as coupled.
  bool Coupled() const { return trailer->carController.get() == car && car->attachedTrailer.get() == trailer; }

  // Plain pointers to objects that belong to the scene. A test that destroys one must stop using
  // its pointer.
  ZVK_CarControllerV4* car = nullptr;
  ZVK_TruckTrailer* trailer = nullptr;
  Rigidbody* body = nullptr;
  ConfigurableJoint* joint = nullptr;
  SceneObject* legs = nullptr;
  ZVK_Light* lamp = nullptr;
};

TEST_F(Trailer, CouplesOnContactPullsAndDetaches) {
  Build();
  Frames(3);
  ASSERT_TRUE(Coupled()) << Errors();
  EXPECT_TRUE(trailer->attached);
  EXPECT_FALSE(legs->activeSelf());
  EXPECT_EQ(joint->xMotion, Motion::Locked) << "authored limits restored";
  EXPECT_EQ(joint->angularXMotion, Motion::Limited);
  EXPECT_GT(car->transform().Find("Mounts/Hitch")->gameObject()->GetComponents<ZVK_TrailerAttachPoint>().size(), 0u)
      << "the tow point got its attach point";

  Input().throttleInput = 1;
  Seconds(3);
  // Speed along world +z only, which is comparable with the car's because it drives straight. The
  // factor 3.6 below turns m/s into km/h.
  const float forward = Vector3::Dot(body->velocity(), Vector3::forward());
  EXPECT_GT(Kmh(*car), 20);
  EXPECT_NEAR(forward * 3.6f, Kmh(*car), 2.0f) << "the trailer keeps up";
  EXPECT_LT(Gap(), 0.1f);
  EXPECT_GT(trailer->transform().up().y, 0.99f);

  car->DetachTrailer();
  EXPECT_EQ(car->attachedTrailer.get(), nullptr);
  EXPECT_EQ(trailer->carController.get(), nullptr);
  EXPECT_TRUE(legs->activeSelf());
  // Uncoupling starts the refusal window at one second; it runs down to 0, and until then a
  // contact does not couple.
  EXPECT_FLOAT_EQ(trailer->timer, 1);
  for (Motion m : {joint->xMotion, joint->yMotion, joint->zMotion, joint->angularXMotion, joint->angularYMotion,
                   joint->angularZMotion})
    EXPECT_EQ(m, Motion::Free);
  // The throttle is still fully on, which is what carries the car away from the standing trailer.
  Seconds(2);
  Input().throttleInput = 0;
  EXPECT_FALSE(trailer->attached);
  EXPECT_GT(Gap(), 3) << "the car drove away from the trailer";
  EXPECT_FLOAT_EQ(trailer->timer, 0);
}

TEST_F(Trailer, RefusesToCoupleWithinASecondOfDetaching) {
  Build();
  Frames(3);
  ASSERT_TRUE(Coupled()) << Errors();
  Seconds(1.2f);  // past the coupling's own window
  car->DetachTrailer();
  // The attach points still overlap: their contact right after uncoupling is refused.
  Frames(5);
  EXPECT_FALSE(Coupled());
  // Away and back within the window: still refused.
  Rigidbody* carBody = car->Rigid();
  // The exact pose is kept so that returning to it makes the attach points overlap again; 2 m
  // forwards is enough to part them.
  const Vector3 home = carBody->position();
  carBody->SetPose(home + Vector3(0, 0, 2), carBody->rotation());
  Frames(3);
  carBody->SetPose(home, carBody->rotation());
  Frames(3);
  EXPECT_FALSE(Coupled()) << "timer " << trailer->timer;
  // Once the second is over, the next contact couples.
  carBody->SetPose(home + Vector3(0, 0, 2), carBody->rotation());
  // The wait happens with the car away, so that its return is a new contact and not an overlap
  // left from before.
  Seconds(1);
  ASSERT_FLOAT_EQ(trailer->timer, 0);
  carBody->SetPose(home, carBody->rotation());
  Frames(3);
  EXPECT_TRUE(Coupled());
  EXPECT_FALSE(legs->activeSelf());
}

// One brake setting and its outcome. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct BrakeCase {
  const char* name;
  bool brakeWhenDetached;
  float brakeTorque;  // N·m on every wheel
  // Whether the trailer still moves faster than 2 m/s half a second after being pushed at 3 m/s.
  bool rolls;
};
class TrailerBrakes : public Trailer, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(TrailerBrakes, UncoupledBrakesOnlyWhenAsked) {
  const BrakeCase& c = GetParam();
  // No connected body and no attach point, so nothing can couple the trailer during the test.
  Build(false, false);
  trailer->brakeWhenDetached = c.brakeWhenDetached;
  // Beside the car, pushed at 3 m/s.
  body->SetPose(body->position() + Vector3(5, 0, 0), body->rotation());
  // Lets the trailer settle on its wheels after the move, before the push is measured.
  Seconds(1);
  body->SetVelocity({0, 0, -3});
  Seconds(0.5f);
  for (auto& w : trailer->trailerWheels) EXPECT_FLOAT_EQ(w.wheelCollider->brakeTorque, c.brakeTorque);
  EXPECT_EQ(body->velocity().magnitude() > 2, c.rolls) << body->velocity().magnitude();
}
INSTANTIATE_TEST_SUITE_P(Cases, TrailerBrakes,
                         ::testing::Values(BrakeCase{"Held", true, 5000, false}, BrakeCase{"Free", false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trailer, LampsFollowTheCarOnlyWhileCoupled) {
  Build();
  Frames(3);
  ASSERT_TRUE(Coupled());
  // The trailer's list holds its lamp while coupled and is empty again after uncoupling.
  ASSERT_EQ(trailer->lights.size(), 1u);
  Input().throttleInput = 1;
  Seconds(1.5f);
  Input().throttleInput = 0;
  Input().brakeInput = 1;  // rolling forwards: a brake, not reverse
  Seconds(0.3f);
  EXPECT_NEAR(lamp->_light->intensity, 1, 0.01f);
  car->DetachTrailer();
  Frames(2);
  EXPECT_FLOAT_EQ(lamp->_light->intensity, 0) << "dark while uncoupled, though the car still brakes";
  EXPECT_TRUE(trailer->lights.empty());
}

TEST_F(Trailer, WheelModelsFollowOnlyWhileMoving) {
  Build();
  Seconds(3);  // coupled and settled at rest
  ASSERT_TRUE(Coupled());
  ASSERT_TRUE(trailer->isSleeping) << body->velocity().magnitude();
  Transform& model = trailer->trailerWheels[0].wheelModel->transform();
  // A place no wheel could be, so that one update of the model would show.
  model.SetPosition({100, 100, 100});
  Frames(2);
  EXPECT_LT(Vector3::Distance(model.position(), Vector3(100, 100, 100)), 1e-3f)
      << "a trailer at rest leaves its wheel models alone";
  Input().throttleInput = 1;
  Frames(20);
  Vector3 p;
  Quaternion q;
  trailer->trailerWheels[0].wheelCollider->GetWorldPose(p, q);
  EXPECT_LT(Vector3::Distance(model.position(), p), 0.05f);
}

TEST_F(Trailer, AWheelWithoutAModelStopsTheTrailer) {
  Build();
  // Wheel 0 stays complete, so the fault is met partway through the list.
  trailer->trailerWheels[1].wheelModel = nullptr;
  // The trailer has to move: at rest it leaves its wheel models alone, and the missing one would
  // not be noticed.
  body->SetVelocity({0, 0, 1});
  Frames(2);
  // The whole trailer component switches off, not just the one wheel.
  EXPECT_FALSE(trailer->enabled());
  EXPECT_NE(Errors().find("Trailer wheel of the Trailer is missing wheel model. This wheel is disabled"), std::string::npos)
      << Errors();
}

TEST_F(Trailer, UncouplesWhenTheCarIsDestroyed) {
  Build();
  Frames(3);
  ASSERT_TRUE(Coupled());
  const Vector3 before = body->position();
  engine.Destroy(car->gameObject());
  // The fixture's pointer would dangle after the destruction, so it is cleared before more frames
  // run.
  car = nullptr;
  Seconds(1);
  EXPECT_EQ(trailer->carController.get(), nullptr);
  EXPECT_EQ(joint->zMotion, Motion::Free) << "not pinned to the world where the car was";
  EXPECT_TRUE(legs->activeSelf());
  EXPECT_LT(Vector3::Distance(body->position(), before), 0.2f) << "it stands on its own wheels";
}

TEST_F(Trailer, AuthoredCoupledAtStart) {
  // Without attach points the coupling can only come from the joint's connected body, and it must
  // be complete after a single frame.
  Build(true, false);
  Frames(1);
  EXPECT_TRUE(Coupled());
  EXPECT_FALSE(legs->activeSelf());
  EXPECT_EQ(joint->zMotion, Motion::Locked);
  EXPECT_TRUE(joint->configuredInWorldSpace);
}

}  // namespace
}  // namespace dj::test
