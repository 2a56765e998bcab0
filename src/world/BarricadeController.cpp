// BarricadeController: the open-then-close cycle.
#include "world/BarricadeController.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace dj {

// Swings an arm open when a collider with the right tag enters, holds it for openTime seconds and
// swings it back, all in one sequence spread over frames. Start fixes both end rotations
// beforehand, and the two state flags keep a second cycle from starting during the first.
DJ_REGISTER(BarricadeController) {
  t.Field("barricade", &BarricadeController::barricade);
  t.Field("openRotation", &BarricadeController::openRotation);
  t.Field("openSpeed", &BarricadeController::openSpeed);
  t.Field("openTime", &BarricadeController::openTime);
  t.Field("triggerTag", &BarricadeController::triggerTag);
  t.State("closedRot", &BarricadeController::closedRot);
  t.State("openRot", &BarricadeController::openRot);
  t.State("isOpening", &BarricadeController::isOpening);
  t.State("isClosing", &BarricadeController::isClosing);
}

void BarricadeController::Start() {
  if (SceneObject* arm = barricade.get()) closedRot = arm->transform().localRotation();
  openRot = Quaternion::Euler(openRotation);
}

void BarricadeController::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  // isOpening stays set through the hold and the closing, so entries during the whole cycle are
  // ignored and do not extend it.
  if (!o || !o->CompareTag(triggerTag) || isOpening || isClosing) return;
  StartSequence(OpenThenClose());
}

Sequence BarricadeController::OpenThenClose() {
  isOpening = true;
  float t = 0;
  // openSpeed is the share of the swing per second: 2 takes about 0.5 s. The clamp makes the last
  // pass, where t reaches 1 or more, land exactly on openRot.
  do {
    t += Time::deltaTime() * openSpeed;
    if (SceneObject* arm = barricade.get())
      arm->transform().SetLocalRotation(Quaternion::Slerp(closedRot, openRot, Mathf::Clamp01(t)));
    co_await NextFrame();
  } while (t < 1);
  co_await WaitForSeconds(openTime);
  isClosing = true;
  t = 0;
  do {
    t += Time::deltaTime() * openSpeed;
    if (SceneObject* arm = barricade.get())
      arm->transform().SetLocalRotation(Quaternion::Slerp(openRot, closedRot, Mathf::Clamp01(t)));
    co_await NextFrame();
  } while (t < 1);
  isOpening = false;
  isClosing = false;
}

}  // namespace dj
