// Bounds: union, containment and distance queries of axis-aligned boxes.
#include "platform/core/math/Bounds.h"

#include <algorithm>

namespace dj {

// Builds, grows and queries axis-aligned boxes stored as centre and half extents. Unions and point
// or overlap tests work on the corners derived by min() and max(), and SetMinMax turns merged
// corners back into the stored form.
Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void Bounds::SetMinMax(Vector3 mn, Vector3 mx) {
  // Extents come first because the centre is computed from them: corners 2 and 6 give extent 2,
  // centre 4.
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

float Bounds::maxExtent() const { return std::max({extents.x, extents.y, extents.z}); }

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// Clamps each axis separately: on an axis spanning 0..2, 5 becomes 2.
Vector3 Bounds::ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

// One axis with separate ranges is enough to rule out overlap.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 amn = min(), amx = max(), bmn = o.min(), bmx = o.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
         amx.z >= bmn.z;
}

}  // namespace dj
