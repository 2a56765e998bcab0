// TerrainCollider: shape description and bounds of a terrain's height field.
#include "platform/physics/TerrainCollider.h"

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

// Turns a TerrainData into a height-field description, and computes a world box from its samples.
// Both read the asset on each call, and the copied revision shows which state of the heights a
// description was made from.
DJ_REGISTER(TerrainCollider) { t.Field("terrainData", &TerrainCollider::terrainData); }

void TerrainCollider::DescribeShape(ShapeDesc& out) const {
  const TerrainData* d = terrainData.get();
  // One cell needs two samples per side, so a smaller grid yields no shape.
  if (!d || d->heightmapResolution < 2) {
    out.kind = ShapeDesc::Kind::None;
    return;
  }
  out.kind = ShapeDesc::Kind::Heightfield;
  out.terrain = d;
  out.size = d->size;
  // For a height field this slot carries the samples per side, not a length.
  out.radius = static_cast<float>(d->heightmapResolution);
  out.revision = d->revision();
}

Bounds TerrainCollider::ComputeBounds() const {
  Transform& t = const_cast<TerrainCollider*>(this)->transform();
  const TerrainData* d = terrainData.get();
  if (!d) return Bounds(t.position());
  float mn = 1e30f, mx = -1e30f;
  const int n = d->heightmapResolution;
  // Visits the whole grid on each call, so the cost grows with the square of the resolution.
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float h = d->GetHeight(x, z) * d->size.y;
      mn = std::min(mn, h);
      mx = std::max(mx, h);
    }
  // With no samples the loops never run, and the starting extremes would give an inverted box.
  if (n < 1) mn = mx = 0;
  const Vector3 p = t.position();
  return Bounds::FromMinMax(Vector3(p.x, p.y + mn, p.z), Vector3(p.x + d->size.x, p.y + mx, p.z + d->size.z));
}

}  // namespace dj
