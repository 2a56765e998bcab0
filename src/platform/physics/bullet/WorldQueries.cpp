// PhysicsWorldImpl — ray, sphere-sweep and sphere-overlap queries with layer masks
// and trigger filtering.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"
#include "platform/physics/bullet/RayCast.h"

namespace dj {

namespace {

// Each query calls SyncIfNew, checks its input and then runs a test whose callback uses
// QueryFilter. The filter has two stages: AcceptObject turns away whole objects before the exact
// test, and Accept decides on the single collider once a hit names the child. Raycast and
// RaycastAll share CastRay, SphereCast uses a convex sweep, and OverlapSphere a contact test with
// a temporary probe. Casts yield fractions of the path, which become metres when multiplied by the
// capped maxDistance.
constexpr float kMaxQueryDistance = 1e5f;  // m, stands in for "infinite"

/// Shared filter of all queries: layer mask, triggers, proxies, bodies without collisions.
struct QueryFilter {
  const PhysicsWorldImpl* world;
  LayerMask mask;
  bool hitTriggers;

  bool AcceptObject(const btCollisionObject* o) const {
    // Mirror bodies made for joints are in the same world but stand for no collider.
    if (o->getUserIndex() == kTagProxy || o->getUserIndex() == kTagNone) return false;
    if (const BodyState* b = PhysicsWorldImpl::BodyOf(o))
      if (!b->body->detectCollisions) return false;
    if (o->getUserIndex() == kTagCollider) return Accept(static_cast<const ColliderState*>(o->getUserPointer()));
    return true;  // compounds: decided per child
  }
  // Null is refused here, so the result of ResolveCollider can be passed in unchecked. The layer
  // is that of the collider's own object, which may differ from its body's.
  bool Accept(const ColliderState* c) const {
    if (!c || !c->collider) return false;
    if (c->collider->isTrigger && !hitTriggers) return false;
    return mask.Contains(c->collider->gameObject()->layer());
  }
};

/// The query filter as the ray walker asks it.
struct QueryRayFilter : RayFilter {
  QueryFilter filter;
  explicit QueryRayFilter(QueryFilter f) : filter(f) {}
  bool AcceptObject(const btCollisionObject* o) const override { return filter.AcceptObject(o); }
  bool AcceptHit(const btCollisionObject* o, int child) const override {
    return filter.Accept(filter.world->ResolveCollider(o, child));
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  ColliderState* collider = nullptr;
  btVector3 point, normal;
  explicit ClosestSweep(QueryFilter f) : filter(f) {}
  // Replaces Bullet's group and mask test, so QueryFilter alone decides what is swept against.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Shapes the sphere overlaps at its start are not hits.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    // For a compound Bullet puts the child index in m_triangleIndex; without shape info -1 is
    // passed on.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = filter.world->ResolveCollider(r.m_hitCollisionObject, index);
    // Returning the old fraction keeps a refused hit from shortening the sweep: an unwanted
    // trigger at 0.2 does not hide a wall at 0.6.
    if (!filter.Accept(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    // Despite its name this is a world position in a sweep; only the normal may need turning.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct Overlap : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*>* out;
  Overlap(QueryFilter f, const btCollisionObject* p, std::vector<Collider*>* o) : filter(f), probe(p), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports close points that do not touch yet; their distance is above 0.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive as either side, and the child index has to come from the other one.
    const bool zeroIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderState* c = filter.world->ResolveCollider(other, zeroIsProbe ? index1 : index0);
    if (!filter.Accept(c)) return 0;
    // One collider can give several contact points but is listed once. OverlapSphere does not
    // clear the list, so entries already in it count too.
    if (std::find(out->begin(), out->end(), c->collider) == out->end()) out->push_back(c->collider);
    return 0;
  }
};

// Normalizes dir and caps maxDistance in place: (0, 0, 4) with infinity becomes (0, 0, 1) with
// 100000. Returns false for a near-zero direction, a distance that is 0, negative or NaN, or an
// origin that is not finite.
bool PrepareRay(Vector3 origin, Vector3& dir, float& maxDistance) {
  const float len = dir.magnitude();
  if (len <= 1e-9f || !(maxDistance > 0)) return false;
  dir = dir / len;
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

}  // namespace

bool PhysicsWorldImpl::Raycast(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask, bool hitTriggers,
                               RaycastHit* hit) const {
  SyncIfNew();
  if (!PrepareRay(origin, dir, maxDistance)) return false;
  QueryRayFilter filter(QueryFilter{this, mask, hitTriggers});
  RayHit h;
  if (!CastRay(*world_, ToBt(origin), ToBt(origin + dir * maxDistance), filter, h)) return false;
  if (hit) {
    ColliderState* c = ResolveCollider(h.object, h.childIndex);
    // This is the capped maxDistance the ray's end was made from: fraction 0.25 of 40 is 10.
    hit->distance = h.fraction * maxDistance;
    hit->point = origin + dir * hit->distance;
    hit->normal = FromBt(h.normal.normalized());
    hit->collider = c->collider;
    hit->triangleIndex = h.triangle;
  }
  return true;
}

void PhysicsWorldImpl::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask, bool hitTriggers,
                                  std::vector<RaycastHit>& out) const {
  SyncIfNew();
  // Cleared before the check, so a refused ray leaves an empty list and not old hits.
  out.clear();
  if (!PrepareRay(origin, dir, maxDistance)) return;
  QueryRayFilter filter(QueryFilter{this, mask, hitTriggers});
  RayHit nearest;
  std::vector<RayHit> hits;
  CastRay(*world_, ToBt(origin), ToBt(origin + dir * maxDistance), filter, nearest, &hits);
  // Nearest first; hits at equal fractions come in no fixed order.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  for (const RayHit& h : hits) {
    RaycastHit r;
    r.distance = h.fraction * maxDistance;
    r.point = origin + dir * r.distance;
    r.normal = FromBt(h.normal.normalized());
    r.collider = ResolveCollider(h.object, h.childIndex)->collider;
    r.triangleIndex = h.triangle;
    out.push_back(r);
  }
}

bool PhysicsWorldImpl::SphereCast(Vector3 origin, float radius, Vector3 dir, float maxDistance, LayerMask mask,
                                  bool hitTriggers, RaycastHit* hit) const {
  SyncIfNew();
  if (!PrepareRay(origin, dir, maxDistance) || !(radius > 0)) return false;
  btSphereShape sphere(radius);
  ClosestSweep cb(QueryFilter{this, mask, hitTriggers});
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  world_->convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.collider) return false;
  if (hit) {
    // How far the centre travelled, not the distance to the point: radius 1 against a wall 10
    // ahead gives 9.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = FromBt(cb.point);
    hit->normal = FromBt(cb.normal.normalized());
    hit->collider = cb.collider->collider;
    hit->triangleIndex = -1;
  }
  return true;
}

void PhysicsWorldImpl::OverlapSphere(Vector3 pos, float radius, LayerMask mask, bool hitTriggers,
                                     std::vector<Collider*>& out) const {
  SyncIfNew();
  if (!(radius > 0)) return;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
  Overlap cb(QueryFilter{this, mask, hitTriggers}, &probe, &out);
  world_->contactTest(&probe, cb);
}

}  // namespace dj
