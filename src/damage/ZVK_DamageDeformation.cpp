// The damage record's operations: collection, collision impulse, mesh, wheel, part and
// lamp damage, wheel tearing, and the damage and repair updates.
#include "damage/ZVK_DamageDeformation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "damage/ZVK_DetachablePart.h"
#include "damage/ZVK_Octree.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RendererBounds.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

namespace {

// Dents, loosens and repairs a vehicle by working on one ZVK_Damage record through a table of
// functions. A collision or ray hit becomes a limited impulse, which Apply hands to the mesh,
// wheel, part and lamp operations. For meshes and wheels these only move target positions;
// UpdateDamage then brings the visible shape to the targets, and UpdateRepair brings it back to
// the captured originals. Initialize has to come first. Mesh filters, vertex copies and octree
// slots are matched by index, as are wheels and their poses, so their order must not change in
// between.
constexpr const char* kTag = "ZVK";
constexpr const char* kLightType = "ZVK_Light";

bool Ready(const ZVK_Damage& d) { return d.carController && d.initialized; }

// The root itself counts as below, so a mesh sitting directly on a wheel object is recognised too.
bool IsBelow(const Transform& t, const Transform& root) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Lamps are found by type name; their fields are read through reflection, typed by the
// same field kinds this record uses.
template <class T>
T* LampField(Component& lamp, std::string_view name, const FieldOps* ops) {
  const TypeInfo* declaring = nullptr;
  const FieldInfo* f = lamp.GetType().FindField(name, &declaring);
  // The ops pointer stands for the field's kind. A field with the right name but another type
  // gives null here instead of a wrong cast.
  if (!f || !declaring || f->ops != ops) return nullptr;
  return static_cast<T*>(TypeInfo::FieldAddress(&lamp, *declaring, *f));
}

// Borrows the kind of a known field of the damage record: "damageRadius" stands for float and
// "repaired" for bool at the call sites. Renaming or retyping those two fields would stop lamp
// damage from working.
const FieldOps* OpsOf(std::string_view damageField) {
  const FieldInfo* f = ZVK_Damage::StaticType().FindField(damageField);
  return f ? f->ops : nullptr;
}

void CollectMeshes(ZVK_Damage& d, ZVK_CarControllerV4& owner) {
  d.meshFilters.clear();
  const SceneObject* excluded[] = {owner.FrontLeftWheelTransform.get(), owner.FrontRightWheelTransform.get(),
                                   owner.RearLeftWheelTransform.get(), owner.RearRightWheelTransform.get()};
  std::string unreadable;
  for (MeshFilter* filter : owner.gameObject()->GetComponentsInChildren<MeshFilter>(true)) {
    Mesh* mesh = filter->sharedMesh.get();
    if (!mesh) continue;
    bool isWheel = false;
    for (const SceneObject* w : excluded)
      if (w && IsBelow(filter->transform(), w->transform())) isWheel = true;
    // Deformation needs the vertex data, so a mesh without read access is left out, and its name
    // is gathered for a single error after the loop.
    if (!mesh->isReadable) {
      unreadable += (unreadable.empty() ? "" : ", ") + filter->gameObject()->name();
      continue;
    }
    if (!isWheel) d.meshFilters.emplace_back(filter);
  }
  if (!unreadable.empty())
    Log::Error(kTag, "The following meshes are not deformable due to Read/Write being disabled: " + unreadable);
}

void Initialize(ZVK_Damage& d, ZVK_CarControllerV4& owner) {
  d.carController = &owner;
  // With automatic installation off, the lists stay as they were filled beforehand.
  if (d.automaticInstallation) {
    SceneObject& root = *owner.gameObject();
    if (d.meshDeformation) CollectMeshes(d, owner);
    if (d.lightDamage) {
      d.lights.clear();
      // If the lamp type is not registered, the list simply stays empty and lamp damage has
      // nothing to do.
      if (const TypeInfo* lamp = TypeInfo::Find(kLightType)) {
        std::vector<Component*> found;
        root.GetComponentsInChildren(*lamp, false, found);
        for (Component* c : found) d.lights.emplace_back(c);
      }
    }
    if (d.partDamage) {
      d.detachableParts.clear();
      for (ZVK_DetachablePart* p : root.GetComponentsInChildren<ZVK_DetachablePart>()) d.detachableParts.emplace_back(p);
    }
    if (d.wheelDamage) {
      d.wheels.clear();
      for (ZVK_WheelCollider* w : root.GetComponentsInChildren<ZVK_WheelCollider>()) d.wheels.emplace_back(w);
    }
  }
  // Reserving once spares OnCollision from allocating while it gathers up to this many points.
  d.contactPoints.reserve(Collision::kMaxContacts);
  d.initialized = true;
}

void CheckWheelData(ZVK_Damage& d) {
  // The poses are captured once, before the first wheel is moved, so they describe the undamaged
  // vehicle.
  if (!d.originalWheelData.empty()) return;
  d.originalWheelData.clear();
  for (const Ref<ZVK_WheelCollider>& ref : d.wheels) {
    ZVK_Damage::OriginalWheelPos pose;
    if (ZVK_WheelCollider* w = ref.get()) {
      pose.wheelPosition = w->transform().localPosition();
      pose.wheelRotation = w->transform().localRotation();
    }
    // A missing wheel still gets a default entry, which keeps the index in step with the wheels
    // list.
    d.originalWheelData.push_back(pose);
  }
  d.damagedWheelData = d.originalWheelData;
}

// The mesh of filter i when its data matches it (a mesh swapped since is left alone).
Mesh* MeshOf(ZVK_Damage& d, size_t i) {
  MeshFilter* filter = d.meshFilters[i].get();
  if (!filter || !filter->sharedMesh || i >= d.originalMeshData.size()) return nullptr;
  Mesh* mesh = filter->mesh();  // the filter's own copy: dents never reach the shared mesh
  if (!mesh || mesh->vertices.size() != d.originalMeshData[i].meshVerts.size() ||
      mesh->vertices.size() != d.damagedMeshData[i].meshVerts.size())
    return nullptr;
  return mesh;
}

void Finish(ZVK_Damage& d, Mesh& mesh) {
  mesh.dynamic = true;
  if (d.recalculateNormals) mesh.RecalculateNormals();
  else mesh.MarkChanged();
  if (d.recalculateBounds) mesh.RecalculateBounds();
}

// Expects contactPoint to be set already, since the operations measure from it. A new hit cancels
// a repair in progress and clears deformed so that UpdateDamage starts moving vertices again.
void Apply(ZVK_Damage& d, float impulse) {
  d.repairNow = false;
  d.repaired = false;
  d.deformingNow = true;
  d.deformed = false;
  if (!d.meshFilters.empty() && d.meshDeformation) ZVK_DamageOps::DamageMesh(d, impulse);
  if (!d.wheels.empty() && d.wheelDamage) ZVK_DamageOps::DamageWheel(d, impulse);
  if (!d.detachableParts.empty() && d.partDamage) ZVK_DamageOps::DamagePart(d, impulse);
  if (!d.lights.empty() && d.lightDamage) ZVK_DamageOps::DamageLight(d, impulse);
}

float LimitImpulse(const ZVK_Damage& d, float impulse) {
  // Zero means no damage to both callers. With a minimum of 0.5, an impulse of 0.3 becomes 0, 4
  // stays 4 and 25 is cut to 10.
  if (impulse < d.minimumCollisionImpulse) impulse = 0;
  return std::min(impulse, 10.0f);
}

void OnCollision(ZVK_Damage& d, const Collision& collision) {
  ZVK_CarControllerV4* owner = d.carController.get();
  if (!owner || !d.initialized || !owner->useDamage) return;
  if (!collision.gameObject || !d.damageFilter.Contains(collision.gameObject->layer())) return;
  if (collision.contactCount < 1) return;
  const float impulse = ZVK_DamageOps::CollisionImpulse(d, collision);
  if (impulse <= 0) return;
  d.contactPoints.clear();
  Vector3 sum;
  for (const ContactPoint& c : collision.contacts()) {
    d.contactPoints.push_back(c.point);
    sum += c.point;
  }
  // All contacts are merged into their average, so points at x 0 and x 2 act as one hit at x 1.
  // The contact count check above keeps the divisor from being zero.
  d.contactPoint = sum / static_cast<float>(d.contactPoints.size());
  Apply(d, impulse);
}

void UpdateDamage(ZVK_Damage& d) {
  if (!Ready(d)) return;
  // This stands before the early return so that the original vertices are captured even while
  // nothing is deforming.
  ZVK_DamageOps::CheckMeshData(d);
  if (d.deformed || !d.deformingNow) return;
  d.deformed = true;
  const float dt = Time::deltaTime();
  d.deformationTime += dt;
  const bool fast = d.deformationMode == ZVK_Damage::DeformationMode::Fast;
  float worst = 0;
  for (size_t i = 0; i < d.meshFilters.size(); ++i) {
    Mesh* mesh = MeshOf(d, i);
    if (!mesh) continue;
    const std::vector<Vector3>& target = d.damagedMeshData[i].meshVerts;
    const std::vector<Vector3>& org = d.originalMeshData[i].meshVerts;
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
      Vector3& p = mesh->vertices[v];
      // Outside Fast mode each frame covers a share of the remaining gap: at 0.02 seconds per
      // frame that is 10 percent, so a gap of 1 shrinks to 0.9, then to 0.81.
      p = fast ? target[v] : p + (target[v] - p) * (5 * dt);
      // Squares are compared inside the loop, and the root is taken once at the end.
      worst = std::max(worst, (p - org[v]).sqrMagnitude());
    }
    Finish(d, *mesh);
  }
  d.maxVertexDamage = std::sqrt(worst);
  for (size_t i = 0; i < d.wheels.size() && i < d.damagedWheelData.size(); ++i) {
    ZVK_WheelCollider* w = d.wheels[i].get();
    if (!w) continue;
    const Vector3 cur = w->transform().localPosition();
    const Vector3 t = d.damagedWheelData[i].wheelPosition;
    w->transform().SetLocalPosition(fast ? t : cur + (t - cur) * (5 * dt));
  }
  // Gradual deformation clears deformed again to get another pass next frame until just over one
  // second has built up. Fast mode reaches its targets in one pass and ends at once.
  if (!fast && d.deformationTime <= 1) {
    d.deformed = false;
  } else {
    d.deformingNow = false;
    d.deformationTime = 0;
  }
}

void UpdateRepair(ZVK_Damage& d) {
  if (!Ready(d) || d.repaired || !d.repairNow) return;
  ZVK_DamageOps::CheckMeshData(d);
  // Completion is assumed first and withdrawn by any vertex or wheel that is still too far from
  // its original place. In that case repairNow stays set and the next frame continues.
  d.repaired = true;
  const float dt = Time::deltaTime();
  const bool fast = d.deformationMode == ZVK_Damage::DeformationMode::Fast;
  const float doneSq = d.minimumVertDistanceForDamagedMesh * d.minimumVertDistanceForDamagedMesh;
  float worst = 0;
  for (size_t i = 0; i < d.meshFilters.size(); ++i) {
    Mesh* mesh = MeshOf(d, i);
    if (!mesh) continue;
    const std::vector<Vector3>& org = d.originalMeshData[i].meshVerts;
    std::vector<Vector3>& target = d.damagedMeshData[i].meshVerts;
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
      Vector3& p = mesh->vertices[v];
      p = fast ? org[v] : p + (org[v] - p) * (5 * dt);
      const float off = (p - org[v]).sqrMagnitude();
      if (off >= doneSq) d.repaired = false;
      worst = std::max(worst, off);
      // The target follows the vertex back. Without this, a hit during or after a repair would
      // pull the mesh towards its old dents again.
      target[v] = p;
    }
    Finish(d, *mesh);
  }
  d.maxVertexDamage = std::sqrt(worst);
  ZVK_CarControllerV4* owner = d.carController.get();
  // The original poses stay empty until the first wheel hit, so a vehicle whose wheels were never
  // hit skips this loop.
  for (size_t i = 0; i < d.wheels.size() && i < d.originalWheelData.size(); ++i) {
    ZVK_WheelCollider* w = d.wheels[i].get();
    if (!w) continue;
    const Vector3 org = d.originalWheelData[i].wheelPosition;
    const Vector3 cur = w->transform().localPosition();
    const Vector3 p = fast ? org : cur + (org - cur) * (5 * dt);
    if ((p - org).sqrMagnitude() >= doneSq) d.repaired = false;
    w->transform().SetLocalPosition(p);
    d.damagedWheelData[i].wheelPosition = p;
    // Unlike the position, the rotation returns at once.
    w->transform().SetLocalRotation(d.originalWheelData[i].wheelRotation);
    // This and the next lines undo DetachWheel: the collider object and its model come back, and
    // the ESP flag is cleared.
    if (!w->gameObject()->activeSelf()) w->gameObject()->SetActive(true);
    if (SceneObject* model = w->wheelModel.get(); model && !model->activeSelf()) model->SetActive(true);
    owner->ESPBroken = false;
    w->Inflate();
  }
  // A gradual repair passes here on every frame until it is finished, so OnRepair has to tolerate
  // repeated calls.
  for (const Ref<Component>& ref : d.detachableParts)
    if (auto* part = static_cast<ZVK_DetachablePart*>(ref.get())) part->OnRepair();
  static const FieldOps* floatOps = OpsOf("damageRadius");
  static const FieldOps* boolOps = OpsOf("repaired");
  for (const Ref<Component>& ref : d.lights) {
    Component* lamp = ref.get();
    if (!lamp) continue;
    bool* broken = LampField<bool>(*lamp, "broken", boolOps);
    float* strength = LampField<float>(*lamp, "strength", floatOps);
    const float* org = LampField<float>(*lamp, "orgStrength", floatOps);
    if (broken) *broken = false;
    // Strength is restored only when the lamp has both fields; a lamp type lacking either keeps
    // its value.
    if (strength && org) *strength = *org;
  }
  if (d.repaired) d.repairNow = false;
}

// The flags are left in their idle state, so neither update has work pending. Clearing the
// controller and initialized makes the operations return early until Initialize runs again.
void Cleanup(ZVK_Damage& d) {
  d.repairNow = false;
  d.repaired = true;
  d.deformingNow = false;
  d.deformed = true;
  d.deformationTime = 0;
  d.contactPoint = Vector3{};
  d.contactPoints.clear();
  // The octree set is held by a shared pointer, so resetting it here might not free it. Clearing
  // each slot first empties the trees for any other holder as well.
  if (d.octrees)
    for (auto& slot : d.octrees->slots)
      if (slot) slot->Clear();
  d.octrees.reset();
  d.originalMeshData.clear();
  d.damagedMeshData.clear();
  d.originalWheelData.clear();
  d.damagedWheelData.clear();
  d.meshFilters.clear();
  d.detachableParts.clear();
  d.lights.clear();
  d.wheels.clear();
  d.carController = nullptr;
  d.initialized = false;
}

// The entries are matched by position. The last three share one signature, so swapping them would
// still compile but run the wrong operation.
const ZVK_Damage::Operations kOperations{&Initialize, &OnCollision, &UpdateRepair, &UpdateDamage, &Cleanup};

// The table is installed as a side effect of initialising this constant. Other static initialisers
// must not count on it, because their order across source files is not fixed.
[[maybe_unused]] const bool kInstalled = [] {
  ZVK_Damage::Ops = &kOperations;
  return true;
}();

}  // namespace

namespace ZVK_DamageOps {

float CollisionImpulse(const ZVK_Damage& d, const Collision& collision) {
  // An impulse of 30000 gives 3. If the other object has a rigidbody of 1500 mass units, that is
  // scaled by 1.5 to 4.5; without a rigidbody it stays 3.
  float impulse = collision.impulse.magnitude() / 10000;
  if (const Rigidbody* other = collision.rigidbody) impulse *= other->mass / 1000;
  return LimitImpulse(d, impulse);
}

// The caller supplies an impulse already on the reduced scale, where 10 is the ceiling; only the
// limits are applied here, not the division or the mass factor.
void OnCollisionWithRay(ZVK_Damage& d, float impulse, Vector3 point) {
  if (!Ready(d)) return;
  impulse = LimitImpulse(d, impulse);
  if (impulse <= 0) return;
  d.contactPoint = point;
  Apply(d, impulse);
}

void CheckMeshData(ZVK_Damage& d) {
  // Must run before the first dent, since whatever the vertices are at that moment becomes the
  // shape that repair returns to.
  if (!d.originalMeshData.empty()) return;
  d.originalMeshData.assign(d.meshFilters.size(), {});
  for (size_t i = 0; i < d.meshFilters.size(); ++i) {
    MeshFilter* filter = d.meshFilters[i].get();
    // A filter without a mesh keeps an empty entry, so later entries still line up with their
    // filters.
    if (!filter || !filter->sharedMesh) continue;
    d.originalMeshData[i].meshVerts = filter->mesh()->vertices;
  }
  d.damagedMeshData = d.originalMeshData;
}

Vector3 NearestVertexWithOctree(ZVK_Damage& d, int index, Vector3 localPoint) {
  // An invalid index gives the local origin, which a caller cannot tell from a real vertex there.
  // DamageMesh fills the slot before it asks.
  if (!d.octrees || index < 0 || index >= static_cast<int>(d.octrees->slots.size()) ||
      !d.octrees->slots[static_cast<size_t>(index)]) {
    Log::Warning(kTag, "Invalid Octree or mesh index.");
    return Vector3{};
  }
  return d.octrees->slots[static_cast<size_t>(index)]->FindNearestVertex(localPoint);
}

void DamageMesh(ZVK_Damage& d, float impulse) {
  if (!Ready(d) || d.meshFilters.empty()) return;
  CheckMeshData(d);
  const Transform& vehicle = d.carController->transform();
  Vector3 dir = vehicle.InverseTransformPoint(d.contactPoint);
  // A contact at the vehicle's origin has no direction. The zero vector then leaves the vertices
  // in place instead of dividing by a length near zero.
  dir = dir.magnitude() > 1e-5f ? dir.normalized() : Vector3{};
  if (!d.octrees) d.octrees = std::make_shared<ZVK_DamageOctrees>();
  // When the number of filters has changed, the trees no longer match by index, so they are all
  // dropped and built again on demand.
  if (d.octrees->slots.size() != d.meshFilters.size()) {
    d.octrees->slots.clear();
    d.octrees->slots.resize(d.meshFilters.size());
  }
  const float radius = d.damageRadius;
  const float strength = impulse * (d.damageMultiplier / 10);
  for (size_t i = 0; i < d.meshFilters.size(); ++i) {
    MeshFilter* filter = d.meshFilters[i].get();
    if (!filter || !filter->gameObject()->activeInHierarchy()) continue;
    Mesh* mesh = MeshOf(d, i);
    if (!mesh) continue;
    auto& slot = d.octrees->slots[i];
    // A tree is built when its mesh is first reached by a hit and then kept. It only serves to
    // reject distant meshes quickly; the dent itself measures against the current targets.
    if (!slot) {
      slot = std::make_unique<ZVK_Octree>(*filter);
      for (const Vector3& v : mesh->vertices) slot->Insert(v);
    }
    const Vector3 p = filter->transform().InverseTransformPoint(d.contactPoint);
    const Vector3 nearest = NearestVertexWithOctree(d, static_cast<int>(i), p);
    if ((nearest - p).magnitude() > radius) continue;
    std::vector<Vector3>& target = d.damagedMeshData[i].meshVerts;
    const std::vector<Vector3>& org = d.originalMeshData[i].meshVerts;
    for (size_t v = 0; v < target.size(); ++v) {
      Vector3& t = target[v];
      const float dist = (t - p).magnitude();
      if (dist > radius) continue;
      // The push runs against dir, towards the vehicle's origin, and fades to nothing at the
      // radius. With radius 0.5, distance 0.25, impulse 4 and multiplier 1, the falloff is 0.5 and
      // strength 0.4, so the vertex moves 0.2.
      t -= dir * ((1 - Mathf::Clamp01(dist / radius)) * strength);
      // Hits add up in the targets, so the total offset is limited, not the single push. With a
      // limit of 0.75, an offset of 1 is shortened to 0.75 in the same direction. A limit of 0 or
      // less switches this off.
      if (d.maximumDamage > 0) {
        const Vector3 off = t - org[v];
        if (off.magnitude() > d.maximumDamage) t = org[v] + off.normalized() * d.maximumDamage;
      }
    }
  }
}

void DamageWheel(ZVK_Damage& d, float impulse) {
  if (!Ready(d)) return;
  CheckWheelData(d);
  ZVK_CarControllerV4& owner = *d.carController;
  const Transform& vehicle = owner.transform();
  Vector3 dir = d.contactPoint - vehicle.position();
  dir = dir.magnitude() > 1e-5f ? dir.normalized() : Vector3{};
  const float r2 = d.wheelDamageRadius * d.wheelDamageRadius;
  for (size_t i = 0; i < d.wheels.size() && i < d.damagedWheelData.size(); ++i) {
    ZVK_WheelCollider* w = d.wheels[i].get();
    if (!w || !w->gameObject()->activeInHierarchy()) continue;
    WheelCollider* collider = w->GetWheelCollider();
    if (!collider) continue;
    // Distance is taken to the collider's bounds, so a contact inside them counts as 0 and gets
    // the full effect.
    const float q = (collider->bounds().ClosestPoint(d.contactPoint) - d.contactPoint).sqrMagnitude();
    // With a radius of 0 this rejects every wheel, which also keeps the division by r2 below from
    // having a zero divisor.
    if (q >= r2) continue;
    const float s = d.wheelDamageMultiplier * impulse / 30;
    // The squared distance gives a mild falloff, from full effect at the contact to about half at
    // the edge. With multiplier 1 and impulse 6, s is 0.2; at half the radius the ratio is 0.25,
    // so f is 0.175.
    const float f = s * (1 - 0.5f * std::min(q / r2, 1.0f));
    // The shift is made in world space because dir is a world direction here, and the result is
    // then turned back into vehicle space for storage.
    const Vector3 world = vehicle.TransformPoint(d.damagedWheelData[i].wheelPosition) - dir * f;
    const Vector3 target = vehicle.InverseTransformPoint(world);
    // The offset is not clamped as it is for vertices; passing the limit tears the wheel off
    // instead, if detachment is on. A limit of 0 or less means that wheels bend without coming
    // off.
    if (d.maximumDamage > 0 && (target - d.originalWheelData[i].wheelPosition).magnitude() > d.maximumDamage &&
        d.wheelDetachment && w->gameObject()->activeSelf())
      DetachWheel(d, *w);
    d.damagedWheelData[i].wheelPosition = target;
  }
}

void DetachWheel(ZVK_Damage& d, ZVK_WheelCollider& wheel) {
  // A wheel that is already off is inactive, so a second call makes no second loose copy.
  if (!Ready(d) || !wheel.gameObject()->activeInHierarchy()) return;
  wheel.gameObject()->SetActive(false);
  if (SceneObject* model = wheel.wheelModel.get()) {
    SceneObject* loose = Engine::Get().Instantiate(*model, model->transform().position(), model->transform().rotation());
    // The wheel shown on the car leaves with the loose copy; repair brings it back.
    model->SetActive(false);
    if (loose) {
      loose->SetActive(true);
      // The copy has no parent that drives it, so it gets its own body to fall and roll as a
      // separate object.
      auto* body = loose->AddComponent<Rigidbody>();
      body->mass = 20;
      body->drag = 0.01f;
      body->angularDrag = 0.1f;
      body->interpolation = RigidbodyInterpolation::Interpolate;
      SceneObject* holder = SceneObject::Create("Mesh Collider", &loose->transform());
      if (auto box = RendererBounds::Enclosing(*loose)) holder->transform().SetPosition(box->center);
      MeshFilter* biggest = nullptr;
      // Starting below zero lets even a mesh with an empty extent be chosen. The mesh with the
      // longest bounds diagonal stands for the wheel's shape, so small pieces do not define the
      // collider.
      float longest = -1;
      for (MeshFilter* f : loose->GetComponentsInChildren<MeshFilter>()) {
        Mesh* m = f->sharedMesh.get();
        const float diag = m ? m->bounds().size().magnitude() : -1;
        if (m && diag > longest) {
          longest = diag;
          biggest = f;
        }
      }
      if (biggest) {
        auto* mc = holder->AddComponent<MeshCollider>();
        // A mesh collider on a moving rigidbody has to be convex.
        mc->convex = true;
        mc->sharedMesh = biggest->sharedMesh.get();
      }
    }
  }
  d.carController->ESPBroken = true;
}

void DamagePart(ZVK_Damage& d, float impulse) {
  if (!Ready(d) || d.detachableParts.empty()) return;
  const float r2 = d.partDamageRadius * d.partDamageRadius;
  for (const Ref<Component>& ref : d.detachableParts) {
    auto* part = static_cast<ZVK_DetachablePart*>(ref.get());
    // Parts already broken are passed over, so later hits do not lower their strength any further.
    if (!part || !part->gameObject()->activeInHierarchy() || part->broken) continue;
    float damage;
    if (Collider* c = part->partCollider.get()) {
      const float q = (c->bounds().ClosestPoint(d.contactPoint) - d.contactPoint).sqrMagnitude();
      if (q > r2) continue;
      // With multiplier 1, impulse 2 and q at half of r2, the factor is 0.75 and the damage 1.5,
      // so a strength of 100 drops to 85.
      damage = d.partDamageMultiplier * impulse * (1 - 0.5f * std::min(q / r2, 1.0f));
    } else {
      // Without a collider, the part's pivot is measured and the plain impulse counts, with
      // neither multiplier nor falloff.
      const float q = (part->transform().position() - d.contactPoint).sqrMagnitude();
      if (q >= r2) continue;
      damage = impulse;
    }
    part->strength = std::max(part->strength - 10 * damage, 0.0f);
    part->CheckJoint();
  }
}

void DamageLight(ZVK_Damage& d, float impulse) {
  if (!Ready(d) || d.lights.empty()) return;
  // The kinds are looked up on the first call only and then reused for every lamp.
  static const FieldOps* floatOps = OpsOf("damageRadius");
  static const FieldOps* boolOps = OpsOf("repaired");
  const float r2 = d.lightDamageRadius * d.lightDamageRadius;
  for (const Ref<Component>& ref : d.lights) {
    Component* lamp = ref.get();
    if (!lamp || !lamp->gameObject()->activeInHierarchy()) continue;
    const float q = (lamp->transform().position() - d.contactPoint).sqrMagnitude();
    if (q >= r2) continue;
    bool* broken = LampField<bool>(*lamp, "broken", boolOps);
    const bool* breakable = LampField<bool>(*lamp, "isBreakable", boolOps);
    float* strength = LampField<float>(*lamp, "strength", floatOps);
    // A lamp needs both a broken flag and a strength to take damage. One without an isBreakable
    // field is treated as breakable.
    if (!broken || !strength || *broken || (breakable && !*breakable)) continue;
    const float damage = d.lightDamageMultiplier * impulse * (1 - 0.5f * std::min(q / r2, 1.0f));
    *strength = std::max(*strength - 20 * damage, 0.0f);
    const float* breakPoint = LampField<float>(*lamp, "breakPoint", floatOps);
    // Reaching the break point exactly is enough. A lamp type without that field only loses
    // strength here and is not marked broken.
    if (breakPoint && *strength <= *breakPoint) *broken = true;
  }
}

}  // namespace ZVK_DamageOps

}  // namespace dj
