// Vehicle add-ons on the sample car: the speed-limiter zone, caliper, suspension arm,
// blob shadow, layer setter, animated driver and police siren.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../VehicleFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collision.h"
#include "platform/render/Light.h"
#include "vehicle/addons/ZVK_Caliper.h"
#include "vehicle/addons/ZVK_CharacterController.h"
#include "vehicle/addons/ZVK_PoliceSiren.h"
#include "vehicle/addons/ZVK_SetLayer.h"
#include "vehicle/addons/ZVK_ShadowRotConst.h"
#include "vehicle/addons/ZVK_SpeedLimiter.h"
#include "vehicle/addons/ZVK_SuspensionArm.h"
#include "vehicle/ai/ZVK_AICarController.h"

namespace dj::test {
namespace {

// Shared base for the add-on tests. A component put on an active object wakes at once, so a test
// that must fill in fields first creates the object inactive through Child and activates it
// afterwards.
class AddOns : public VehicleFixture {
 protected:
  SceneObject* Child(const std::string& name, Transform* parent, bool active = true) {
    SceneObject* o = engine.activeScene().CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }
  ZVK_WheelCollider* FrontLeft(ZVK_CarControllerV4& car) { return car.FrontLeftWheelCollider.get(); }
};

// ---- Speed limiter ----

TEST_F(AddOns, SpeedLimiterDragGrowsWithSpeedAndTheFirstDragComesBack) {
  Ground();
  // The trigger box is 10 × 2 × 40 m centred at (0, 1, 0), so it spans z from -20 to 20. The car
  // spawned at z = -10 starts inside it.
  SceneObject* zone = Child("Zone", nullptr);
  zone->transform().SetPosition({0, 1, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {10, 2, 40};
  auto* limiter = zone->AddComponent<ZVK_SpeedLimiter>();
  ZVK_CarControllerV4* car = SpawnCar({0, 0.02f, -10});
  ASSERT_NE(car, nullptr);
  Rigidbody* body = car->Rigid();
  // Read before any frame runs, because the limiter overwrites the body's drag once the car is in
  // the zone.
  const float authored = body->drag;
  Frames(5);
  // 150 km/h is about 41.7 m/s, or 0.83 m in one 0.02 s frame, so the car is still well inside the
  // zone when the drag is checked.
  body->SetVelocity({0, 0, 150 / 3.6f});
  Frames(1);
  // The drag is the speed in km/h times 0.02, so 150 km/h gives 3. The first check uses the car's
  // own speed reading, the second the nominal value with room for one frame's loss.
  EXPECT_NEAR(body->drag, car->speed * 0.02f, 1e-4f);
  EXPECT_NEAR(body->drag, 3, 0.15f) << "150 km/h";
  EXPECT_FLOAT_EQ(limiter->defaultDrag, authored);
  // Moved past the far edge at z = 20, so the exit callback puts back the drag kept in
  // defaultDrag.
  body->SetPose({0, 0.02f, 60}, body->rotation());
  Frames(2);
  EXPECT_FLOAT_EQ(body->drag, authored);

  // A second vehicle leaves with the first one's drag.
  ZVK_CarControllerV4* other = SpawnCar({5, 0.02f, 60});
  Frames(1);
  // 0.7 marks this car's own drag, so the value after the exit shows which one came back. The car
  // stands outside the zone and the callbacks are called by hand. Speed is set after the frame so
  // that the car's own update cannot replace it, and 150 × 0.02 again gives 3.
  other->Rigid()->drag = 0.7f;
  other->speed = 150;
  Collider& otherBody = *other->GetComponent<BoxCollider>();
  limiter->OnTriggerStay(otherBody);
  EXPECT_FLOAT_EQ(other->Rigid()->drag, 3);
  limiter->OnTriggerExit(otherBody);
  EXPECT_FLOAT_EQ(other->Rigid()->drag, authored);
}

// ---- Caliper ----

TEST_F(AddOns, CaliperFollowsTheSteeredWheelWithoutSpinning) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  ZVK_WheelCollider* wheel = FrontLeft(*car);
  // Inactive until the wheel is assigned, since a caliper that wakes without one disables itself.
  // Activation also creates the pivot and moves the caliper under it, which the next checks rely
  // on.
  SceneObject* caliperObject = Child("Caliper FL", &car->transform(), false);
  auto* caliper = caliperObject->AddComponent<ZVK_Caliper>();
  caliper->wheelCollider = wheel;
  caliperObject->SetActive(true);
  ASSERT_NE(caliper->newPivot.get(), nullptr);
  EXPECT_EQ(caliper->newPivot->name(), "Pivot_Caliper FL");
  EXPECT_EQ(caliperObject->transform().parent(), &caliper->newPivot->transform());
  // Different non-zero values, so a swapped axis or a missing sign flip shows up in the rotation
  // check below.
  wheel->caster = 4;
  wheel->camber = -2;
  Input().steerInput = 1;
  Seconds(1);
  Transform& pivot = caliper->newPivot->transform();
  WheelCollider* physics = wheel->GetWheelCollider();
  // The pivot sits half the suspension distance above the wheel position, along the wheel's own up
  // axis.
  const Vector3 expected = wheel->wheelPosition + wheel->transform().up() * (physics->suspensionDistance * 0.5f);
  EXPECT_LT(Vector3::Distance(pivot.position(), expected), 1e-3f);
  // Without a real steer angle the rotation check could pass on a pivot that ignores steering.
  ASSERT_GT(std::fabs(physics->steerAngle), 5);
  // Left wheel: caster and camber mirrored; no spin whatever the wheel's rpm.
  const Quaternion want = Quaternion::Euler(-4, physics->steerAngle, 2);
  EXPECT_LT(Quaternion::Angle(pivot.localRotation(), want), 0.1f);
}

TEST_F(AddOns, CaliperWithoutAWheelDisablesItself) {
  SceneObject* o = Child("Loose Caliper", nullptr);
  // The object is already active, so the component wakes inside AddComponent with no wheel set. No
  // frame is needed before the checks.
  auto* caliper = o->AddComponent<ZVK_Caliper>();
  EXPECT_FALSE(caliper->enabled());
  EXPECT_NE(Errors().find("WheelCollider is not assigned for this caliper: Loose Caliper"), std::string::npos) << Errors();
}

// ---- Suspension arm ----

struct ArmCase {
  const char* name;
  ZVK_SuspensionArm::SuspensionType type;
};
// Runs the same drop once for each suspension type, on top of the AddOns helpers.
class SuspensionArms : public AddOns, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(SuspensionArms, FollowTheWheelTravel) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar({0, 0.3f, 0});
  SceneObject* o = Child("Arm", &car->transform());
  o->transform().SetLocalPosition({-0.5f, 0.4f, 1.275f});
  auto* arm = o->AddComponent<ZVK_SuspensionArm>();
  arm->wheelcollider = FrontLeft(*car);
  arm->suspensionType = GetParam().type;
  arm->axis = ZVK_SuspensionArm::Axis::Y;
  Frames(1);
  // Taken after the first frame, when the arm has recorded its rest position and starting
  // suspension distance. Both are the zero point for the travel measured below.
  const Vector3 orgPos = arm->orgPos;
  Seconds(1.5f);  // dropped 0.3 m, the car settles
  // Signed travel since the start. A Position arm shifts by d along local y. A Rotation arm stays
  // in place and turns about y by d × angleFactor - offsetAngle degrees.
  const float d = arm->GetSuspensionDistance() - arm->totalSuspensionDistance;
  ASSERT_GT(std::fabs(d), 0.01f) << "the wheel moved from where it was at start";
  if (GetParam().type == ZVK_SuspensionArm::SuspensionType::Position) {
    EXPECT_LT(Vector3::Distance(o->transform().localPosition(), orgPos + Vector3(0, d, 0)), 1e-3f);
  } else {
    EXPECT_LT(Vector3::Distance(o->transform().localPosition(), orgPos), 1e-4f);
    const Quaternion want = Quaternion::Euler(0, d * arm->angleFactor - arm->offsetAngle, 0);
    EXPECT_LT(Quaternion::Angle(o->transform().localRotation(), want), 0.1f);
  }
}
// The lambda turns each case name into the test's suffix, so a failure reads as Position or
// Rotation and not as an index.
INSTANTIATE_TEST_SUITE_P(Types, SuspensionArms,
                         ::testing::Values(ArmCase{"Position", ZVK_SuspensionArm::SuspensionType::Position},
                                           ArmCase{"Rotation", ZVK_SuspensionArm::SuspensionType::Rotation}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Shadow and layers ----

TEST_F(AddOns, ShadowStaysFlatUnderARolledCar) {
  ZVK_CarControllerV4* car = SpawnCar({0, 5, 0}, Quaternion::Euler(25, 70, -30));
  SceneObject* shadow = Child("Shadow", &car->transform());
  shadow->AddComponent<ZVK_ShadowRotConst>();
  Frames(1);
  // Read after the frame, so it matches the yaw the shadow used. A pitch of 90 lays the shadow
  // flat, and the car's 25 and -30 degree tilts must not reach it.
  const float yaw = car->transform().eulerAngles().y;
  EXPECT_LT(Quaternion::Angle(shadow->transform().rotation(), Quaternion::Euler(90, yaw, 0)), 0.1f);
}

TEST_F(AddOns, SetLayerReachesDirectChildrenOnlyWhenAsked) {
  const int vehicleLayer = Layers::NameToLayer("ZVK_Vehicle");
  ASSERT_GE(vehicleLayer, 0);
  for (bool children : {false, true}) {
    SCOPED_TRACE(children ? "with children" : "alone");
    // The root stays inactive until layer and setChildren are set, because the setter applies them
    // on activation. The grandchild must keep layer 0 in both passes.
    SceneObject* root = Child("Root", nullptr, false);
    SceneObject* child = Child("Child", &root->transform());
    SceneObject* grandchild = Child("Grandchild", &child->transform());
    auto* setter = root->AddComponent<ZVK_SetLayer>();
    setter->layer = "ZVK_Vehicle";
    setter->setChildren = children;
    root->SetActive(true);
    EXPECT_EQ(root->layer(), vehicleLayer);
    EXPECT_EQ(child->layer(), children ? vehicleLayer : 0);
    EXPECT_EQ(grandchild->layer(), 0);
  }
  // An unknown layer name leaves the object on its old layer and logs an error.
  SceneObject* o = Child("Unknown", nullptr, false);
  o->AddComponent<ZVK_SetLayer>()->layer = "No Such Layer";
  o->SetActive(true);
  EXPECT_EQ(o->layer(), 0);
  EXPECT_NE(Errors().find("unknown layer 'No Such Layer'"), std::string::npos) << Errors();
}

// ---- Animated driver ----

class Driver : public AddOns {
 protected:
  void SetUp() override {
    AddOns::SetUp();
    // The hooks are static and shared by all drivers, so the lambdas capture nothing and write
    // into static maps that the tests read by parameter name.
    ZVK_CharacterController::SetAnimatorBool = [](Component&, std::string_view n, bool v) { bools()[std::string(n)] = v; };
    ZVK_CharacterController::SetAnimatorFloat = [](Component&, std::string_view n, float v) { floats()[std::string(n)] = v; };
    car = SpawnCar({0, 50, 0});  // in the air: nothing but gravity changes its speed
    driver = car->gameObject()->AddComponent<ZVK_CharacterController>();
    driver->animator = car->gameObject()->AddComponent<BoxCollider>();  // any component stands in
  }
  void TearDown() override {
    // Hooks and maps outlive the fixture. Left in place, values from one test would show up in the
    // next.
    ZVK_CharacterController::SetAnimatorBool = nullptr;
    ZVK_CharacterController::SetAnimatorFloat = nullptr;
    bools().clear();
    floats().clear();
    AddOns::TearDown();
  }
  static std::map<std::string, bool>& bools() { static std::map<std::string, bool> m; return m; }
  static std::map<std::string, float>& floats() { static std::map<std::string, float> m; return m; }
  ZVK_CarControllerV4* car = nullptr;
  ZVK_CharacterController* driver = nullptr;
};

TEST_F(Driver, ReversingSwitchesOnAtMinusTwoAndOffAboveMinusOne) {
  struct Step {
    float forward;  // m/s
    bool reversing;
  };
  // The order matters, because the switch has hysteresis. At -1.5 the driver is still reversing
  // since it came from -2.2, while -1.8 gives false both times because it was approached from
  // above -1.
  const Step steps[] = {{0, false}, {-1.8f, false}, {-2.2f, true}, {-1.5f, true}, {-1.1f, true}, {-0.8f, false}, {-1.8f, false}};
  for (const Step& s : steps) {
    car->Rigid()->SetVelocity(car->transform().forward() * s.forward);
    Frames(1);
    EXPECT_NEAR(driver->directionInput, s.forward, 0.05f);
    EXPECT_EQ(driver->reversing, s.reversing) << "at " << s.forward << " m/s";
    EXPECT_EQ(bools()["Reversing"], s.reversing);
  }
}

TEST_F(Driver, AHardContactRaisesDangerThatFadesAndSteeringEases) {
  Collision soft, hard;
  soft.relativeVelocity = {0, 0, 2.4f};
  // The length is √(1.5² + 2.1²) ≈ 2.57 m/s, though neither component exceeds the soft hit's 2.4.
  // The impact is therefore judged by the whole vector.
  hard.relativeVelocity = {1.5f, 0, 2.1f};
  driver->OnCollisionEnter(soft);
  EXPECT_EQ(driver->impactInput, 0);
  driver->OnCollisionEnter(hard);
  EXPECT_EQ(driver->impactInput, 1);
  // One frame takes 0.02 × 5 = 0.1 off the impact, and 0.9 still counts as danger. At 0.4, five
  // frames later, it no longer does.
  Frames(1);
  EXPECT_TRUE(bools()["Danger"]);
  Frames(5);  // 0.1 s more at 5 per second: 0.4 left
  EXPECT_NEAR(driver->impactInput, 1 - 6 * kStep * 5, 1e-4f);
  EXPECT_FALSE(bools()["Danger"]);
  car->steerInput = 1;
  driver->steerInput = 0;
  // Called directly for a single easing step from 0 towards 1, without a frame in which the car
  // could change its own steerInput.
  driver->Update();
  EXPECT_GT(floats()["Steering"], 0);
  EXPECT_LT(floats()["Steering"], 0.2f) << "eased, not copied";
}

// ---- Police siren ----

class Siren : public AddOns {
 protected:
  void SetUp() override {
    AddOns::SetUp();
    // Inactive while the lights are added, so the siren wakes with both lists filled.
    root = Child("Police", nullptr, false);
    siren = root->AddComponent<ZVK_PoliceSiren>();
    for (int i = 0; i < 2; ++i) {
      Light* l = Child(i ? "Blue" : "Red", &root->transform())->AddComponent<Light>();
      l->intensity = 4;  // authored brighter than the strobe's target
      (i ? siren->blueLights : siren->redLights).emplace_back(l);
    }
    root->SetActive(true);
  }
  float Red() const { return siren->redLights[0]->intensity; }
  float Blue() const { return siren->blueLights[0]->intensity; }
  SceneObject* root = nullptr;
  ZVK_PoliceSiren* siren = nullptr;
};

TEST_F(Siren, RedStrobesInEvenSecondsBlueInOddOnesNeverAboveOne) {
  siren->SetSiren(true);
  // Peaks indexed by the parity of the current second: [0] for even, [1] for odd.
  float redMax[2] = {0, 0}, blueMax[2] = {0, 0};
  Seconds(1);  // the authored 4 fades out
  for (int i = 0; i < 200; ++i) {  // 4 s
    Frames(1);
    const int odd = static_cast<int>(Time::time()) % 2;
    redMax[odd] = std::max(redMax[odd], Red());
    blueMax[odd] = std::max(blueMax[odd], Blue());
  }
  // Each colour flashes to exactly 1 in its own seconds and only fades in the others.
  EXPECT_FLOAT_EQ(redMax[0], 1);
  // What remains in the other colour's second is the tail of the last flash, already below 0.9 and
  // still falling.
  EXPECT_LT(redMax[1], 0.9f);
  EXPECT_FLOAT_EQ(blueMax[1], 1);
  EXPECT_LT(blueMax[0], 0.9f);
  siren->SetSiren(false);
  // The lights go dark in the next frame's update, not in SetSiren itself.
  Frames(1);
  EXPECT_EQ(siren->sirenMode, ZVK_PoliceSiren::SirenMode::Off);
  EXPECT_FLOAT_EQ(Red(), 0);
  EXPECT_FLOAT_EQ(Blue(), 0);
}

TEST_F(Siren, AnAIDriverSwitchesItWhileChasing) {
  SceneObject* car = Child("AI Car", nullptr, false);
  auto* ai = car->AddComponent<ZVK_AICarController>();
  root->transform().SetParent(&car->transform());
  auto* own = Child("Siren", &car->transform(), false)->AddComponent<ZVK_PoliceSiren>();
  own->gameObject()->SetActive(true);
  car->SetActive(true);
  // The test never assigns AI. The siren looks it up among its parents.
  EXPECT_EQ(own->AI.get(), ai) << "found in an inactive parent";
  // Any object will do as a target. The siren follows whether targetChase is set, turning on
  // within a frame and off again once it is cleared.
  ai->targetChase = root;
  Frames(1);
  EXPECT_EQ(own->sirenMode, ZVK_PoliceSiren::SirenMode::On);
  ai->targetChase = nullptr;
  Frames(1);
  EXPECT_EQ(own->sirenMode, ZVK_PoliceSiren::SirenMode::Off);
}

}  // namespace
}  // namespace dj::test
