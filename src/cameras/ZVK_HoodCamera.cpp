// ZVK_HoodCamera: hood mount point, joint hook-up and shake fix.
#include "cameras/ZVK_HoodCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Awake settles the joint once, either tying it to the vehicle's body or removing it together with
// the point's own body. FixShake later runs FixShakeSteps as a sequence across physics steps, and
// that sequence ends at once when no rigid body is left.
DJ_REGISTER(ZVK_HoodCamera) { t.Method("FixShake", &ZVK_HoodCamera::FixShake); }

void ZVK_HoodCamera::Awake() {
  Joint* joint = GetComponent<Joint>();
  if (!joint || joint->connectedBody) return;
  ZVK_CarControllerV4* vehicle = GetComponentInParent<ZVK_CarControllerV4>(true);
  Rigidbody* body = vehicle ? vehicle->Rigid() : nullptr;
  // The vehicle's body must be a different one from the point's own, since a joint needs two
  // separate bodies to tie together.
  if (body && body != GetComponent<Rigidbody>()) {
    joint->connectedBody = body;
    return;
  }
  Log::Error("ZVK", "Hood camera of '" + transform().root()->gameObject()->name() +
                        "' has no vehicle with a rigid body above it; its joint and rigid body are removed");
  Engine::Get().Destroy(joint);
  if (Rigidbody* own = GetComponent<Rigidbody>()) Engine::Get().Destroy(own);
}

void ZVK_HoodCamera::FixShake() {
  if (!isActiveAndEnabled()) return;
  StartSequence(FixShakeSteps());
}

Sequence ZVK_HoodCamera::FixShakeSteps() {
  if (!GetComponent<Rigidbody>()) co_return;
  co_await WaitForFixedUpdate{};
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->interpolation = RigidbodyInterpolation::None;
  co_await WaitForFixedUpdate{};
  // Looked up again after each wait, because the body may have been destroyed in between.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->interpolation = RigidbodyInterpolation::Interpolate;
}

}  // namespace dj
