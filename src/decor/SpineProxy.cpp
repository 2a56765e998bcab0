// SpineProxy: offset at creation, bone rotation after the updates.
#include "decor/SpineProxy.h"

#include "platform/core/Reflect.h"

namespace dj {

// Awake records the bone's rotation relative to this object, and LateUpdate reapplies that
// difference to the object's current rotation.
DJ_REGISTER(SpineProxy) {
  t.Field("originalSpine", &SpineProxy::originalSpine);
  t.State("rotationOffset", &SpineProxy::rotationOffset);
}

void SpineProxy::Awake() {
  if (SceneObject* spine = originalSpine.get())
    rotationOffset = Quaternion::Inverse(transform().rotation()) * spine->transform().rotation();
}

void SpineProxy::LateUpdate() {
  // The order matters: while the proxy has not turned, P × (inverse(P) × B) gives B, so the bone
  // does not jump.
  if (SceneObject* spine = originalSpine.get()) spine->transform().SetRotation(transform().rotation() * rotationOffset);
}

}  // namespace dj
