// HeightField: clamped and bilinear sampling, and reading a terrain asset's fields.
#include "platform/render/terrain/HeightField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Reflect.h"

namespace dj {

namespace {

// Reads terrain grids that belong to an asset. AssetField finds a field by name and gives null if
// it is absent or its type differs from T; FromAsset uses it to point a HeightField at the asset's
// arrays. Sample, HeightAt and WeightAt then read those borrowed arrays, so the asset must outlive
// the view and its lists must not be reallocated meanwhile. Grid indices are clamped to the edge,
// and entries beyond the stored count read as 0.
template <class T>
const T* AssetField(const Asset& asset, const char* name) {
  const TypeInfo* declaring = nullptr;
  const FieldInfo* f = asset.GetType().FindField(name, &declaring);
  if (!f || f->ops != OpsFor<T>()) return nullptr;
  return static_cast<const T*>(TypeInfo::FieldAddress(const_cast<Asset*>(&asset), *declaring, *f));
}

}  // namespace

float HeightField::Sample(int x, int z) const {
  if (resolution < 1) return 0;
  x = std::clamp(x, 0, resolution - 1);
  z = std::clamp(z, 0, resolution - 1);
  const size_t i = static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x);
  return heights && i < heightCount ? heights[i] : 0.0f;
}

float HeightField::HeightAt(float x, float z) const {
  if (!valid()) return 0;
  // Metres become a fractional grid index: x = 30 on a 100 m side with 5 samples gives 0.3 * 4 =
  // 1.2, so x0 = 1 and fx = 0.2.
  const float gx = std::clamp(x / size.x, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  const float gz = std::clamp(z / size.z, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  // Stopping at resolution - 2 leaves a neighbour at x0 + 1 even on the far edge, where fx becomes
  // 1 and the last sample counts in full.
  const int x0 = std::min(static_cast<int>(gx), resolution - 2), z0 = std::min(static_cast<int>(gz), resolution - 2);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  const float h = (Sample(x0, z0) * (1 - fx) + Sample(x0 + 1, z0) * fx) * (1 - fz) +
                  (Sample(x0, z0 + 1) * (1 - fx) + Sample(x0 + 1, z0 + 1) * fx) * fz;
  return h * size.y;
}

float HeightField::WeightAt(float u, float v, int layer) const {
  if (layer < 0 || layer >= layers || alphaWidth < 1 || alphaHeight < 1 || !weights) return 0;
  auto at = [&](int x, int z) {
    x = std::clamp(x, 0, alphaWidth - 1);
    z = std::clamp(z, 0, alphaHeight - 1);
    const size_t i = (static_cast<size_t>(z) * static_cast<size_t>(alphaWidth) + static_cast<size_t>(x)) * static_cast<size_t>(layers) +
                     static_cast<size_t>(layer);
    return i < weightCount ? weights[i] : 0.0f;
  };
  // Weights are texel centres spread over the terrain (like an alphamap texture).
  const float gx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(alphaWidth) - 0.5f;
  const float gz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(alphaHeight) - 0.5f;
  // At u = 0, gx is -0.5, and floor gives x0 = -1 with fx = 0.5; a plain cast would give 0 and a
  // negative fx. Both neighbours then clamp to texel 0, so the border keeps its own weight.
  const int x0 = static_cast<int>(std::floor(gx)), z0 = static_cast<int>(std::floor(gz));
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  return (at(x0, z0) * (1 - fx) + at(x0 + 1, z0) * fx) * (1 - fz) + (at(x0, z0 + 1) * (1 - fx) + at(x0 + 1, z0 + 1) * fx) * fz;
}

bool HeightField::FromAsset(const Asset& asset, HeightField& out) {
  // Clearing first means a false return leaves an invalid view, not the previous asset's pointers.
  out = HeightField();
  const auto* size = AssetField<Vector3>(asset, "size");
  const auto* resolution = AssetField<int>(asset, "heightmapResolution");
  const auto* heights = AssetField<std::vector<float>>(asset, "heights");
  if (!size || !resolution || !heights) return false;
  out.size = *size;
  out.resolution = *resolution;
  out.heights = heights->data();
  out.heightCount = heights->size();
  const auto* aw = AssetField<int>(asset, "alphamapWidth");
  const auto* ah = AssetField<int>(asset, "alphamapHeight");
  const auto* al = AssetField<int>(asset, "alphamapLayers");
  const auto* weights = AssetField<std::vector<float>>(asset, "alphamaps");
  // Weights are taken only as a full set; otherwise layers stays 0 and WeightAt returns 0.
  if (aw && ah && al && weights) {
    out.alphaWidth = *aw;
    out.alphaHeight = *ah;
    out.layers = *al;
    out.weights = weights->data();
    out.weightCount = weights->size();
  }
  if (const auto* r = AssetField<uint32_t>(asset, "revision")) out.revision = *r;
  if (const auto* r = AssetField<uint32_t>(asset, "layersRevision")) out.layersRevision = *r;
  return true;
}

}  // namespace dj
