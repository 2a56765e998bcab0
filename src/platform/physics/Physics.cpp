// Physics: gravity and queries over the loaded scenes' worlds.
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace dj {

namespace {
Vector3 gGravity{0, -9.81f, 0};
bool gQueriesHitTriggers = true;

bool HitTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && gQueriesHitTriggers);
}

/// The worlds of the active and the persistent scene that exist (queries create none).
int Worlds(PhysicsWorld* out[2]) {
  int n = 0;
  Engine* e = Engine::Current();
  if (!e) return 0;
  if (auto* w = e->activeScene().FindExtension<PhysicsWorld>()) out[n++] = w;
  if (auto* w = e->persistentScene().FindExtension<PhysicsWorld>()) out[n++] = w;
  return n;
}
}  // namespace

Vector3 Physics::gravity() { return gGravity; }
void Physics::SetGravity(Vector3 g) { gGravity = g; }
bool Physics::queriesHitTriggers() { return gQueriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { gQueriesHitTriggers = hit; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* worlds[2];
  const int n = Worlds(worlds);
  bool found = false;
  for (int i = 0; i < n; ++i) {
    RaycastHit h;
    if (worlds[i]->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(q), &h) && (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  }
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> all, part;
  PhysicsWorld* worlds[2];
  const int n = Worlds(worlds);
  for (int i = 0; i < n; ++i) {
    worlds[i]->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q), part);
    all.insert(all.end(), part.begin(), part.end());
  }
  std::stable_sort(all.begin(), all.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return all;
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask, QueryTriggerInteraction q) {
  const Vector3 d = end - start;
  const float len = d.magnitude();
  if (len <= 1e-6f) return false;
  return Raycast(start, d, hit, len, layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* worlds[2];
  const int n = Worlds(worlds);
  bool found = false;
  for (int i = 0; i < n; ++i) {
    RaycastHit h;
    if (worlds[i]->SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(q), &h) &&
        (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  }
  return found;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  OverlapSphereNonAlloc(position, radius, out, layerMask, q);
  return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results, LayerMask layerMask,
                                   QueryTriggerInteraction q) {
  results.clear();
  PhysicsWorld* worlds[2];
  const int n = Worlds(worlds);
  for (int i = 0; i < n; ++i) worlds[i]->OverlapSphere(position, radius, layerMask, HitTriggers(q), results);
  return static_cast<int>(results.size());
}

void Physics::SyncTransforms() {
  PhysicsWorld* worlds[2];
  const int n = Worlds(worlds);
  for (int i = 0; i < n; ++i) worlds[i]->SyncTransforms();
}

}  // namespace dj
