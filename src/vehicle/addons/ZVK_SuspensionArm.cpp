// ZVK_SuspensionArm: the arm's pose from the wheel's travel.
#include "vehicle/addons/ZVK_SuspensionArm.h"

#include "platform/core/Reflect.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

DJ_REGISTER(ZVK_SuspensionArm) {
  using C = ZVK_SuspensionArm;
  t.Field("wheelcollider", &C::wheelcollider);
  t.Field("suspensionType", &C::suspensionType);
  t.Field("axis", &C::axis);
  // The two start poses and the start height are written by Start() and read back by each
  // Update().
  t.State("orgPos", &C::orgPos);
  t.State("orgRot", &C::orgRot);
  t.State("totalSuspensionDistance", &C::totalSuspensionDistance);
  t.Field("offsetAngle", &C::offsetAngle);
  t.Field("angleFactor", &C::angleFactor);
}

float ZVK_SuspensionArm::GetSuspensionDistance() {
  ZVK_WheelCollider* w = wheelcollider.get();
  WheelCollider* physics = w ? w->GetWheelCollider() : nullptr;
  if (!physics) return 0;
  Vector3 p;
  Quaternion q;
  physics->GetWorldPose(p, q);
  // The physics pose is in world space. Taken into the wheel object's own frame, its height
  // changes with the travel alone and not with the vehicle's movement.
  return w->transform().InverseTransformPoint(p).y;
}

void ZVK_SuspensionArm::Start() {
  orgPos = transform().localPosition();
  orgRot = transform().localEulerAngles();
  totalSuspensionDistance = GetSuspensionDistance();
}

void ZVK_SuspensionArm::Update() {
  ZVK_WheelCollider* w = wheelcollider.get();
  if (!w || !w->gameObject()->activeInHierarchy()) return;
  // Travel counts from the height at start: from -0.10 to -0.05 gives d = 0.05 m, and in Rotation
  // mode 0.05 * 150 - 30 = -22.5 degrees.
  const float d = GetSuspensionDistance() - totalSuspensionDistance;
  Transform& t = transform();
  // The start pose goes back first, because both branches below move relative to the current pose
  // and the offsets would otherwise add up frame by frame.
  t.SetLocalPosition(orgPos);
  t.SetLocalEulerAngles(orgRot);
  const Vector3 local = axis == Axis::X ? Vector3::right() : axis == Axis::Y ? Vector3::up() : Vector3::forward();
  if (suspensionType == SuspensionType::Position) {
    t.Translate(t.TransformDirection(local) * d, Transform::Space::World);
  } else {
    t.Rotate(local, d * angleFactor - offsetAngle, Transform::Space::Self);
  }
}

}  // namespace dj
