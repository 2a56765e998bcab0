// DisableTemporarily: hide, wait, show — on itself, or on a restorer when its own object
// is among the hidden ones.
#include "world/DisableTemporarily.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// Hides the listed objects at once and starts a timed sequence that shows them again. The sequence
// runs on this component if it is still active after the hiding, otherwise on a restorer object
// created in the same scene.
DJ_REGISTER(DisableTemporarily) {
  t.Field("objectsToDisable", &DisableTemporarily::objectsToDisable);
  t.Field("disableDuration", &DisableTemporarily::disableDuration);
  t.Method("DisableAllForSeconds", &DisableTemporarily::DisableAllForSeconds);
}

DJ_REGISTER(DisableTemporarilyRestorer) {
  t.State("objectsToEnable", &DisableTemporarilyRestorer::objectsToEnable);
  t.State("remaining", &DisableTemporarilyRestorer::remaining);
}

namespace {
// The list is taken by value, so the sequence owns its copy and later edits to the component's
// list do not change what is shown again.
Sequence ShowAfter(std::vector<Ref<SceneObject>> objects, float seconds) {
  co_await WaitForSeconds(seconds);
  for (const Ref<SceneObject>& entry : objects)
    if (SceneObject* o = entry.get()) o->SetActive(true);
}
}  // namespace

void DisableTemporarily::DisableAllForSeconds() {
  for (const Ref<SceneObject>& entry : objectsToDisable)
    if (SceneObject* o = entry.get()) o->SetActive(false);
  // Tested after the loop, since the hiding itself may have deactivated this component.
  if (isActiveAndEnabled()) {
    StartSequence(ShowAfter(objectsToDisable, disableDuration));
    return;
  }
  Scene* home = gameObject()->scene();
  if (!home || !home->runsLifecycle()) return;
  SceneObject* holder = home->CreateObject(kRestorerName);
  holder->AddComponent<DisableTemporarilyRestorer>()->Begin(objectsToDisable, disableDuration);
}

void DisableTemporarilyRestorer::Begin(std::vector<Ref<SceneObject>> objects, float seconds) {
  objectsToEnable = std::move(objects);
  remaining = seconds;
  StartSequence(Restore());
}

Sequence DisableTemporarilyRestorer::Restore() {
  co_await ShowAfter(objectsToEnable, remaining);
  // Runs after the awaited wait has shown the objects, so the restorer outlives its task.
  Destroy(gameObject());
}

}  // namespace dj
