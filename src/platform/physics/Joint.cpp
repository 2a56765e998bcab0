// Joint: registration with the scene's physics world.
#include "platform/physics/Joint.h"

#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/JointDesc.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

// Fields common to the joint kinds. The run-time members state_, world_ and broken_ are left out
// of the registration.
DJ_REGISTER(Joint) {
  t.Field("connectedBody", &Joint::connectedBody);
  t.Field("anchor", &Joint::anchor);
  t.Field("axis", &Joint::axis);
  t.Field("connectedAnchor", &Joint::connectedAnchor);
  t.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
  t.Field("breakForce", &Joint::breakForce);
  t.Field("breakTorque", &Joint::breakTorque);
  t.Field("enableCollision", &Joint::enableCollision);
  t.Field("massScale", &Joint::massScale);
  t.Field("connectedMassScale", &Joint::connectedMassScale);
}

Joint::~Joint() {
  // Covers a joint destroyed while it still has a world; one that never joined has a null world_
  // and skips this.
  if (world_) world_->impl().RemoveJoint(this);
}

void Joint::OnEnable() {
  // A joint outside a scene has no world to join and stays unregistered.
  if (Scene* s = scene()) s->Extension<PhysicsWorld>().impl().AddJoint(this);
}
void Joint::OnDisable() {
  if (world_) world_->impl().RemoveJoint(this);
}
void Joint::OnDestroy() {
  if (world_) world_->impl().RemoveJoint(this);
}

// A subclass that does not override this gets the default description, the same one FixedJoint
// gives.
void Joint::Describe(JointDesc& out) const { out = JointDesc(); }

}  // namespace dj
