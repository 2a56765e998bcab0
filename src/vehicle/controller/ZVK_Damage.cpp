// ZVK_Damage: field declarations of the damage record and its hand-over to the damage
// module's operations.
#include "vehicle/controller/ZVK_Damage.h"

#include "platform/core/Reflect.h"
#include "platform/data/ReflectLayerMask.h"
#include "platform/physics/Collision.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Declares the damage record's members and routes each event to the operations table when one is
// installed. Every call checks both the table and the member it needs, so a partly filled table
// works. Initialize binds the owner, collisions and the two updates act on the bound record, and
// Cleanup releases the owner again.
DJ_REGISTER_RECORD(ZVK_Damage) {
  using D = ZVK_Damage;
  t.Field("carController", &D::carController);
  t.Field("automaticInstallation", &D::automaticInstallation);
  t.State("initialized", &D::initialized);
  t.Field("meshDeformation", &D::meshDeformation);
  t.Field("deformationMode", &D::deformationMode);
  t.Field("damageFilter", &D::damageFilter);
  t.Field("damageRadius", &D::damageRadius);
  t.Field("damageMultiplier", &D::damageMultiplier);
  t.Field("maximumDamage", &D::maximumDamage);
  t.State("repairNow", &D::repairNow);
  t.State("repaired", &D::repaired);
  t.State("deformingNow", &D::deformingNow);
  t.State("deformed", &D::deformed);
  t.Field("recalculateNormals", &D::recalculateNormals);
  t.Field("recalculateBounds", &D::recalculateBounds);
  t.Field("wheelDamage", &D::wheelDamage);
  t.Field("wheelDamageRadius", &D::wheelDamageRadius);
  t.Field("wheelDamageMultiplier", &D::wheelDamageMultiplier);
  t.Field("wheelDetachment", &D::wheelDetachment);
  t.Field("lightDamage", &D::lightDamage);
  t.Field("lightDamageRadius", &D::lightDamageRadius);
  t.Field("lightDamageMultiplier", &D::lightDamageMultiplier);
  t.Field("partDamage", &D::partDamage);
  t.Field("partDamageRadius", &D::partDamageRadius);
  t.Field("partDamageMultiplier", &D::partDamageMultiplier);
  t.State("contactPoint", &D::contactPoint);
  t.State("collisions", &D::collisions);
  t.State("lastImpulse", &D::lastImpulse);
  t.State("maxVertexDamage", &D::maxVertexDamage);
}

// The owner is stored before the hook runs, so the hook can already read it from the record. With
// a hook, setting `initialized` is left to it; while the flag stays false, the next collision
// initialises again.
void ZVK_Damage::Initialize(ZVK_CarControllerV4& owner) {
  carController = &owner;
  if (Ops && Ops->initialize) Ops->initialize(*this, owner);
  else initialized = true;
}

void ZVK_Damage::OnCollision(const Collision& collision) {
  // Count and impulse are updated before any hook runs, so on the first hit the hooks already see
  // a count of 1.
  ++collisions;
  lastImpulse = collision.impulse;
  // The controller binds the record in its Awake; the parts are collected on the first hit.
  if (!initialized && carController) Initialize(*carController.get());
  if (Ops && Ops->onCollision) Ops->onCollision(*this, collision);
  else repaired = false;
}

void ZVK_Damage::UpdateRepair() {
  if (Ops && Ops->updateRepair) {
    Ops->updateRepair(*this);
  } else if (repairNow) {
    // Clearing the request here completes it in one call, with no animation.
    repairNow = false;
    repaired = true;
  }
}

void ZVK_Damage::UpdateDamage() {
  if (Ops && Ops->updateDamage) Ops->updateDamage(*this);
}

void ZVK_Damage::Cleanup() {
  // The hook runs before the link is cleared and can still reach the owner through the record.
  if (Ops && Ops->cleanup) Ops->cleanup(*this);
  carController = nullptr;
}

}  // namespace dj
