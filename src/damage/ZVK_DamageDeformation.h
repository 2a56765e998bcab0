// The damage record's operations (ZVK_Damage::Ops): collecting what a vehicle can damage,
// turning a collision into one impulse number, denting meshes, pushing and tearing off
// wheels, weakening detachable parts and lamps, and the per-frame damage and repair
// updates that move the visible meshes and wheels. Installed at start-up; the functions
// are also callable directly (tests, the bench).
#pragma once

#include "vehicle/controller/ZVK_Damage.h"

namespace dj {

class ZVK_WheelCollider;
struct RaycastHit;

namespace ZVK_DamageOps {

/// The collision impulse as the damage counts it: |impulse| / 10000 (× the other body's
/// mass / 1000), 0 below the minimum, at most 10.
float CollisionImpulse(const ZVK_Damage& damage, const Collision& collision);
/// Damage at a ray hit with a given impulse (no layer test; contactPoints unchanged).
void OnCollisionWithRay(ZVK_Damage& damage, float impulse, Vector3 point);
/// Takes the undamaged and target vertex data when it is missing.
void CheckMeshData(ZVK_Damage& damage);
void DamageMesh(ZVK_Damage& damage, float impulse);
void DamageWheel(ZVK_Damage& damage, float impulse);
void DamagePart(ZVK_Damage& damage, float impulse);
void DamageLight(ZVK_Damage& damage, float impulse);
void DetachWheel(ZVK_Damage& damage, ZVK_WheelCollider& wheel);
/// The nearest vertex of mesh `index` to a mesh-local point (zero, with a warning, for
/// a bad index or an empty slot).
Vector3 NearestVertexWithOctree(ZVK_Damage& damage, int index, Vector3 localPoint);

}  // namespace ZVK_DamageOps

}  // namespace dj
