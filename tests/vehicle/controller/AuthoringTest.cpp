// The authoring tools: wheel colliders from wheel models, the body and curve reset, and
// the centre-of-mass placement.
#include "../VehicleFixture.h"

#include "platform/physics/BoxCollider.h"
#include "vehicle/controller/ZVK_InitialSettings.h"

namespace dj::test {

namespace {
/// A body with a box collider and four empty wheel models, no wheels yet.
ZVK_CarControllerV4* Shell(Engine& engine, bool withModels = true) {
  // Lifecycle calls are held back until the wheel models are assigned, so the controller does not
  // wake half set up.
  engine.HoldLifecycle();
  Scene& s = engine.activeScene();
  SceneObject* root = s.CreateObject("Shell");
  // Forces and gravity don't move a kinematic body, so the shell stays where the tests measure it
  // even though it has no wheels.
  root->AddComponent<Rigidbody>()->isKinematic = true;
  auto* box = root->AddComponent<BoxCollider>();
  // The box reaches from y 0.3 to 1.1 and from z -2.1 to 2.1. The centre-of-mass test works out
  // its expected values from these numbers, so change both together.
  box->center = {0, 0.7f, 0};
  box->size = {1.8f, 0.8f, 4.2f};
  auto* c = root->AddComponent<ZVK_CarControllerV4>();
  if (withModels) {
    SceneObject* models = s.CreateObject("Models", &root->transform());
    // Makes an empty object at hub height 0.35. Its x and z are the place where the matching wheel
    // collider is expected later.
    auto model = [&](const char* n, float x, float z) {
      SceneObject* m = s.CreateObject(n, &models->transform());
      m->transform().SetLocalPosition({x, 0.35f, z});
      return m;
    };
    c->FrontLeftWheelTransform = model("FL", -0.8f, 1.3f);
    c->FrontRightWheelTransform = model("FR", 0.8f, 1.3f);
    c->RearLeftWheelTransform = model("RL", -0.8f, -1.3f);
    c->RearRightWheelTransform = model("RR", 0.8f, -1.3f);
  }
  engine.ReleaseLifecycle();
  return c;
}
}  // namespace

using Authoring = VehicleFixture;

TEST_F(Authoring, CreateWheelCollidersNeedsAllFourModels) {
  auto* c = Shell(engine, false);
  c->CreateWheelColliders();
  EXPECT_TRUE(log.Has(Log::Level::Error,
                      "You haven't choosen your Wheel Models. Please select all of your Wheel Models before creating "
                      "Wheel Colliders. Script needs to know their sizes and positions, aye?"));
  // A refused call must leave nothing half built, so the holder object must be absent as well.
  EXPECT_EQ(c->transform().Find("Wheel Colliders"), nullptr);
}

TEST_F(Authoring, CreateWheelCollidersBuildsFourSetUpWheels) {
  auto* c = Shell(engine);
  // The shell is turned so that mixing up world and local axes would show. With no rotation the
  // two agree and such a mistake would pass.
  c->transform().SetRotation(Quaternion::Euler(0, 30, 0));
  c->CreateWheelColliders();
  Transform* holder = c->transform().Find("Wheel Colliders");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->childCount(), 4);
  ASSERT_NE(c->FrontLeftWheelCollider.get(), nullptr);
  EXPECT_EQ(c->FrontLeftWheelCollider->gameObject()->name(), "FL");
  EXPECT_EQ(c->AllWheelColliders().size(), 4u);
  // One wheel stands for the four in the detailed checks. Most values are compared with the shared
  // settings object and so follow an edit there, while the target position 0.5 and the mass 40 are
  // fixed numbers in this test.
  WheelCollider* wc = c->RearRightWheelCollider->GetWheelCollider();
  ASSERT_NE(wc, nullptr);
  const ZVK_InitialSettings* init = ZVK_InitialSettings::Instance();
  EXPECT_FLOAT_EQ(wc->suspensionSpring.spring, init->suspensionSpring);
  EXPECT_FLOAT_EQ(wc->suspensionSpring.damper, init->suspensionDamping);
  EXPECT_FLOAT_EQ(wc->suspensionSpring.targetPosition, 0.5f);
  EXPECT_FLOAT_EQ(wc->suspensionDistance, init->suspensionDistance);
  EXPECT_FLOAT_EQ(wc->forceAppPointDistance, init->forceAppPoint);
  EXPECT_FLOAT_EQ(wc->mass, 40);
  EXPECT_FLOAT_EQ(wc->forwardFriction.extremumSlip, init->forwardExtremumSlip);
  EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, init->sidewaysStiffness);
  // Placed where the model is, turned with the vehicle (whose rotation is back).
  const Vector3 local = c->transform().InverseTransformPoint(wc->transform().position());
  // The rear right model was put at x 0.8 and z -1.3. Going back to the vehicle's local space
  // takes the 30 degree turn out of the comparison.
  EXPECT_NEAR(local.x, 0.8f, 1e-4f);
  EXPECT_NEAR(local.z, -1.3f, 1e-4f);
  EXPECT_NEAR(c->transform().eulerAngles().y, 30, 1e-3f);
  EXPECT_NEAR(wc->transform().eulerAngles().y, 30, 1e-3f);
}

TEST_F(Authoring, ResetRestoresBodyCurvesAndAFreshCOM) {
  auto* c = Shell(engine);
  c->CreateWheelColliders();
  // Both curves are spoiled first so that Reset has to replace them. This one is flat at 1, so it
  // would give 1 at 120 where the restored curve gives 10.
  c->steerAngleCurve = AnimationCurve::Linear(0, 1, 1, 1);
  c->engineTorqueCurve = AnimationCurve();
  c->Reset();
  const ZVK_InitialSettings* init = ZVK_InitialSettings::Instance();
  EXPECT_FLOAT_EQ(c->Rigid()->mass, init->mass);
  EXPECT_FLOAT_EQ(c->Rigid()->angularDrag, init->angularDrag);
  // Reset also removes the wheel holder that CreateWheelColliders made above.
  EXPECT_EQ(c->transform().Find("Wheel Colliders"), nullptr);
  ASSERT_NE(c->COM.get(), nullptr);
  EXPECT_EQ(c->COM->transform().parent(), &c->transform());
  EXPECT_FLOAT_EQ(c->steerAngleCurve.Evaluate(120), 10);
  // The rebuilt torque curve reaches the engine's full torque at 5500, so the check follows
  // maxEngineTorque and not a fixed number.
  EXPECT_FLOAT_EQ(c->engineTorqueCurve.Evaluate(5500), c->maxEngineTorque);
  EXPECT_EQ(Layers::LayerToName(c->gameObject()->layer()), "ZVK_Vehicle");
  EXPECT_EQ(c->COM->layer(), c->gameObject()->layer());
}

TEST_F(Authoring, CheckCOMPositionLowersAndMovesForward) {
  auto* c = Shell(engine);
  c->CheckCOMPosition();
  ASSERT_NE(c->COM.get(), nullptr);
  // Box: centre y 0.7, half height 0.4, half length 2.1.
  const Vector3 local = c->transform().InverseTransformPoint(c->COM->transform().position());
  // The centre of mass sits two fifths of the half height below the box centre: 0.7 - 0.16 = 0.54.
  EXPECT_NEAR(local.y, 0.7f - 0.4f * 2 / 5, 1e-4f);
  // It also moves forward by 2/35 of the half length: 2.1 * 2 / 35 = 0.12.
  EXPECT_NEAR(local.z, 2.1f * 2 / 35, 1e-4f);
  EXPECT_NEAR(local.x, 0, 1e-4f);
}

}  // namespace dj::test
