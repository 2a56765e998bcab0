// RayCast: broadphase walk with analytic tests for boxes, spheres and capsules.
#include "platform/physics/bullet/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace dj {

namespace {

// Finds where a segment first meets the world's collision objects, as a fraction along it with a
// world normal. CastRay lets the broadphase feed Walker, which filters objects, runs TestShape on
// the shape or on each compound child and keeps the nearest accepted hit. CastRays shares one box
// query between several rays: Candidates gathers the objects and Consider keeps the best hit per
// ray. TestShape moves the ray into the shape's space, where the analytic tests work around the
// origin.
constexpr float kParallel = 1e-12f;

/// Ray p + t·d (t in 0..1) against a box of half extents h centred at the origin.
bool RayBox(const btVector3& p, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  // Each axis limits the ray to the stretch between two faces; tmin is the latest entry, tmax the
  // earliest exit. With p.x = −5, d.x = 10 and h.x = 1 the x faces give 0.4 and 0.6, so the hit is
  // at 0.4 with normal −x.
  float tmin = -1e30f, tmax = 1e30f;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      // A ray parallel to these faces either runs outside them and misses, or gets no limit from
      // this axis.
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - p[i]) * inv, t2 = (h[i] - p[i]) * inv;
    float s = -1;
    // Moving in the negative direction, the ray enters through the positive face, so the normal's
    // sign flips.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0 || tmin > 1) return false;  // inside (tmin < 0) or beyond the end
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

/// Ray against a sphere of radius r centred at c.
bool RaySphere(const btVector3& p, const btVector3& d, const btVector3& c, float r, float& t, btVector3& n) {
  // Solves |m + t·d|² = r² as a·t² + 2b·t + cc = 0. Starting 5 m from the centre on a 10 m ray
  // through it, with r = 1: cc = 24, a = 100, b = −50, disc = 100, and the nearer root is (50 −
  // 10) / 100 = 0.4.
  const btVector3 m = p - c;
  const float cc = m.dot(m) - r * r;
  if (cc <= 0) return false;  // starts inside
  const float a = d.dot(d);
  const float b = m.dot(d);
  // A zero-length ray would divide by zero below. With b >= 0 the ray does not approach the
  // centre, so from outside it cannot hit.
  if (a < kParallel || b >= 0) return false;
  const float disc = b * b - a * cc;
  if (disc < 0) return false;
  const float hit = (-b - std::sqrt(disc)) / a;
  if (hit < 0 || hit > 1) return false;
  t = hit;
  n = (m + d * hit) / r;
  return true;
}

/// Ray against a capsule along `axis` (0 x, 1 y, 2 z) centred at the origin.
bool RayCapsule(const btVector3& p, const btVector3& d, int axis, float halfHeight, float r, float& t, btVector3& n) {
  // Starting inside: distance from the origin point to the segment.
  {
    // q is the point of the capsule's core segment closest to p. Once this has passed, p is
    // outside both cap spheres too.
    btVector3 q(0, 0, 0);
    q[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
    if ((p - q).length2() <= r * r) return false;
  }
  bool found = false;
  float best = 2;
  btVector3 bestN;
  // Side of the cylinder.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const float a = d[u] * d[u] + d[v] * d[v];
  if (a > kParallel) {
    const float b = p[u] * d[u] + p[v] * d[v];
    const float c = p[u] * p[u] + p[v] * p[v] - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      const float hit = (-b - std::sqrt(disc)) / a;
      // The quadratic describes an endless cylinder, so its hit counts only between the ends of
      // the core segment; past them the caps decide.
      const float along = p[axis] + d[axis] * hit;
      if (hit >= 0 && hit <= 1 && along >= -halfHeight && along <= halfHeight) {
        best = hit;
        bestN = btVector3(0, 0, 0);
        bestN[u] = (p[u] + d[u] * hit) / r;
        bestN[v] = (p[v] + d[v] * hit) / r;
        found = true;
      }
    }
  }
  // End caps.
  for (float s : {-1.0f, 1.0f}) {
    // Whole spheres stand in for the half-round caps. The half inside the cylinder cannot win: a
    // ray from outside crosses the capsule's surface first, and the smaller fraction is kept.
    btVector3 c(0, 0, 0);
    c[axis] = s * halfHeight;
    float ht;
    btVector3 hn;
    if (RaySphere(p, d, c, r, ht, hn) && ht < best) {
      best = ht;
      bestN = hn;
      found = true;
    }
  }
  if (!found) return false;
  t = best;
  n = bestN;
  return true;
}

/// Tests one convex primitive or falls back to Bullet for anything else. `tx` is the shape's
/// world transform; returns the fraction and world normal.
bool TestShape(const btVector3& from, const btVector3& to, const btCollisionShape* shape, const btTransform& tx,
               const btCollisionObject* object, float& fraction, btVector3& normal, int& triangle) {
  triangle = -1;
  const btTransform inv = tx.inverse();
  // A rigid transform keeps lengths and proportions, so the fraction found in shape space also
  // holds in the world; only the normal has to be rotated back.
  const btVector3 p = inv * from;
  const btVector3 d = inv.getBasis() * (to - from);
  float t;
  btVector3 n;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      if (!RayBox(p, d, box->getHalfExtentsWithMargin(), t, n)) return false;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const auto* s = static_cast<const btSphereShape*>(shape);
      if (!RaySphere(p, d, btVector3(0, 0, 0), s->getRadius(), t, n)) return false;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      if (!RayCapsule(p, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, n)) return false;
      break;
    }
    default: {
      // Meshes, height fields and hulls: Bullet's own test of this one object.
      struct One : btCollisionWorld::RayResultCallback {
        float frac = 2;
        btVector3 normal;
        int tri = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
          if (r.m_hitFraction < frac) {
            frac = r.m_hitFraction;
            normal = inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          }
          // Bullet uses this bound to skip farther hits, so it has to follow the nearest one.
          m_closestHitFraction = frac;
          return frac;
        }
      } one;
      one.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      const btTransform rf(btQuaternion::getIdentity(), from), rt(btQuaternion::getIdentity(), to);
      btCollisionObjectWrapper wrap(nullptr, shape, object, tx, -1, -1);
      btCollisionWorld::rayTestSingleInternal(rf, rt, &wrap, one);
      if (one.frac > 1) return false;
      fraction = one.frac;
      normal = one.normal.normalized();
      // A triangle can be hit from either side, while RayHit's normal has to face the ray's
      // origin.
      if (normal.dot(to - from) > 0) normal = -normal;
      triangle = one.tri;
      return true;
    }
  }
  fraction = t;
  normal = tx.getBasis() * n;
  return true;
}

struct Walker : btBroadphaseRayCallback {
  btVector3 from, to;
  const RayFilter& filter;
  RayHit& nearest;
  std::vector<RayHit>* all;
  bool found = false;

  Walker(const btVector3& f, const btVector3& t, const RayFilter& fl, RayHit& n, std::vector<RayHit>* a)
      : from(f), to(t), filter(fl), nearest(n), all(a) {
    const btVector3 dir = (to - from).normalized();
    m_rayDirectionInverse[0] = dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0];
    m_rayDirectionInverse[1] = dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1];
    m_rayDirectionInverse[2] = dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    // dir has unit length, so this bound is a distance and not a fraction; Offer therefore
    // multiplies the fraction by the ray's length.
    m_lambda_max = dir.dot(to - from);
  }

  void Offer(const btCollisionObject* o, int child, int triangle, float fraction, const btVector3& normal) {
    // A rejected hit returns before anything is stored or shortened, so it does not hide an
    // accepted one behind it.
    if (!filter.AcceptHit(o, child)) return;
    RayHit h;
    h.object = o;
    h.childIndex = child;
    h.triangle = triangle;
    h.fraction = fraction;
    h.normal = normal;
    if (all) all->push_back(h);
    if (!found || fraction < nearest.fraction) {
      nearest = h;
      found = true;
      // Later candidates beyond the nearest hit can be skipped (unless all are wanted).
      if (!all) m_lambda_max = fraction * (to - from).length();
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || !filter.AcceptObject(o)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& tx = o->getWorldTransform();
    float f;
    btVector3 n;
    int tri;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* comp = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < comp->getNumChildShapes(); ++i) {
        const btTransform ct = tx * comp->getChildTransform(i);
        if (TestShape(from, to, comp->getChildShape(i), ct, o, f, n, tri)) Offer(o, i, -1, f, n);
      }
    } else if (TestShape(from, to, shape, tx, o, f, n, tri)) {
      Offer(o, -1, tri, f, n);
    }
    return true;
  }
};

/// Collects candidate objects of a box query (up to a fixed number).
struct Candidates : btBroadphaseAabbCallback {
  static constexpr int kMax = 64;
  const RayFilter& filter;
  const btCollisionObject* objects[kMax];
  int count = 0;
  bool overflow = false;
  explicit Candidates(const RayFilter& f) : filter(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || !filter.AcceptObject(o)) return true;
    // The limit is checked before the write, so calls after an overflow leave the array alone.
    // CastRays then ignores the partial list.
    if (count == kMax) {
      overflow = true;
      return false;
    }
    objects[count++] = o;
    return true;
  }
};

/// Slab test of a segment against an axis-aligned box (cheap rejection).
bool SegmentTouchesBox(const btVector3& from, const btVector3& to, const btVector3& mn, const btVector3& mx) {
  // Starting from the segment's own 0..1 range lets one that lies wholly inside the box pass,
  // since it may still hit the shape.
  float t0 = 0, t1 = 1;
  const btVector3 d = to - from;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (from[i] < mn[i] || from[i] > mx[i]) return false;
      continue;
    }
    float a = (mn[i] - from[i]) / d[i], b = (mx[i] - from[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

void Consider(RayQuery& q, const btCollisionObject* o, int child, int triangle, float fraction, const btVector3& normal) {
  // Comparing fractions first saves asking the filter about hits that would lose anyway. On a tie
  // the earlier hit stays.
  if (q.found && fraction >= q.hit.fraction) return;
  if (!q.filter->AcceptHit(o, child)) return;
  q.hit.object = o;
  q.hit.childIndex = child;
  q.hit.triangle = triangle;
  q.hit.fraction = fraction;
  q.hit.normal = normal;
  q.found = true;
}

}  // namespace

// A ray's hit may be read only where found is true: a miss leaves the previous contents of hit in
// place.
void CastRays(btCollisionWorld& world, RayQuery* rays, int count, const RayFilter& objects) {
  if (count <= 0) return;
  btVector3 mn = rays[0].from, mx = rays[0].from;
  for (int i = 0; i < count; ++i) {
    rays[i].found = false;
    mn.setMin(rays[i].from);
    mn.setMin(rays[i].to);
    mx.setMax(rays[i].from);
    mx.setMax(rays[i].to);
  }
  Candidates found(objects);
  world.getBroadphase()->aabbTest(mn, mx, found);
  // The fallback asks each ray's own filter about objects as well as hits, whereas the shared pass
  // asks `objects` for the first. The filters must agree for both paths to give the same result.
  if (found.overflow) {
    // A crowded spot: cast each ray on its own.
    for (int i = 0; i < count; ++i) rays[i].found = CastRay(world, rays[i].from, rays[i].to, *rays[i].filter, rays[i].hit);
    return;
  }
  for (int c = 0; c < found.count; ++c) {
    const btCollisionObject* o = found.objects[c];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& tx = o->getWorldTransform();
    for (int i = 0; i < count; ++i) {
      RayQuery& q = rays[i];
      // The joint bounds can be far larger than one ray, so the object's own box is tried before
      // the costlier shape test.
      if (proxy && !SegmentTouchesBox(q.from, q.to, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      float f;
      btVector3 n;
      int tri;
      if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* comp = static_cast<const btCompoundShape*>(shape);
        for (int k = 0; k < comp->getNumChildShapes(); ++k)
          if (TestShape(q.from, q.to, comp->getChildShape(k), tx * comp->getChildTransform(k), o, f, n, tri)) Consider(q, o, k, -1, f, n);
      } else if (TestShape(q.from, q.to, shape, tx, o, f, n, tri)) {
        Consider(q, o, -1, tri, f, n);
      }
    }
  }
}

bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& nearest,
             std::vector<RayHit>* all) {
  // Walker normalizes the direction, which needs a length above zero.
  if ((to - from).length2() <= 0) return false;
  Walker w(from, to, filter, nearest, all);
  world.getBroadphase()->rayTest(from, to, w);
  // `nearest` is written only when this is true; `all` is appended to, neither cleared nor sorted.
  return w.found;
}

}  // namespace dj
