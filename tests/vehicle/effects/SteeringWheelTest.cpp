// The cockpit steering wheel follows the steering input about the chosen axis of its own,
// from the rest pose it had when the vehicle started.
#include "../VehicleFixture.h"

namespace dj::test {
namespace {

using Axis = ZVK_CarControllerV4::SteeringWheelRotateAround;

float AngleBetween(Quaternion a, Quaternion b) {
  const float d = std::min(1.0f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
  return 2 * std::acos(d) * 57.2957795f;
}

class SteeringWheelModel : public VehicleFixture {};

TEST_F(SteeringWheelModel, TurnsElevenTimesTheSteerAngleAboutItsOwnAxisFromItsRestPose) {
  struct Case {
    Axis axis;
    Vector3 local;
    float input;
  };
  // Full lock at rest with the default 40°: 1 × 40° × 11 = 440°, the pose of 80°.
  const Case cases[] = {{Axis::ZAxis, Vector3::forward(), 1}, {Axis::ZAxis, Vector3::forward(), -0.5f},
                        {Axis::YAxis, Vector3::up(), 1}, {Axis::XAxis, Vector3::right(), 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.axis)) + " " + std::to_string(c.input));
    ZVK_CarControllerV4* car = SpawnCar({0, 30, 0});
    car->Rigid()->isKinematic = true;
    car->externalController = true;
    SceneObject* wheel = engine.activeScene().CreateObject("Steering Wheel", &car->transform());
    const Quaternion rest = Quaternion::Euler(-20, 0, 0);  // tilted towards the driver
    wheel->transform().SetLocalRotation(rest);
    car->SteeringWheel = wheel;
    car->steeringWheelRotateAround = c.axis;
    car->steeringWheelAngleMultiplier = 11;
    car->steerInput = c.input;
    Seconds(1);
    const Quaternion expected = rest * Quaternion::AngleAxis(-c.input * car->steerAngle * 11, c.local);
    EXPECT_LT(AngleBetween(wheel->transform().localRotation(), expected), 0.5f);
    // Back to the middle: back to the rest pose.
    car->steerInput = 0;
    Seconds(1);
    EXPECT_LT(AngleBetween(wheel->transform().localRotation(), rest), 0.5f);
    Engine::Get().Destroy(car->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace dj::test
