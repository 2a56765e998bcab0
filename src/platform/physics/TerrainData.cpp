// TerrainData: height grid and layer weights with bounds-checked access.
#include "platform/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Keeps a terrain as two flat arrays, heights and layer weights, and turns out-of-range
// coordinates into zero reads or skipped writes. Dimensions and arrays are separate public fields
// that can disagree, so readers check the index against the real array length, and block writers
// first resize the array to the declared dimensions. SampleHeight blends four GetHeight reads into
// metres. Methods that rewrite an array bump its counter, one for heights and one for weights, so
// a consumer can compare it with the value it last saw.
void TerrainData::RegisterFields(TypeBuilder<TerrainData>& t) {
  t.Field("size", &TerrainData::size);
  t.Field("heightmapResolution", &TerrainData::heightmapResolution);
  t.Field("heights", &TerrainData::heights);
  t.Field("alphamapWidth", &TerrainData::alphamapWidth);
  t.Field("alphamapHeight", &TerrainData::alphamapHeight);
  t.Field("alphamapLayers", &TerrainData::alphamapLayers);
  t.Field("alphamaps", &TerrainData::alphamaps);
  t.State("revision", &TerrainData::revision_);
  t.State("layersRevision", &TerrainData::layersRevision_);
}

DJ_REGISTER(TerrainData) { TerrainData::RegisterFields(t); }

// The flag is mutable because const readers such as GetHeight end up here, and it keeps a short
// array from logging on each sample. A resolution of zero or less expects an empty array.
bool TerrainData::CheckHeights() const {
  const size_t want = heightmapResolution > 0 ? static_cast<size_t>(heightmapResolution) * static_cast<size_t>(heightmapResolution) : 0;
  if (heights.size() == want) return true;
  if (!reported_) {
    reported_ = true;
    Log::Error("Physics", "Terrain data '" + path() + "' has " + std::to_string(heights.size()) + " heights for a " +
                              std::to_string(heightmapResolution) + "² grid; missing samples read as 0");
  }
  return false;
}

void TerrainData::SetHeightmapResolution(int n) {
  heightmapResolution = std::clamp(n, 2, 4097);
  heights.assign(static_cast<size_t>(heightmapResolution) * static_cast<size_t>(heightmapResolution), 0.0f);
  ++revision_;
}

float TerrainData::GetHeight(int x, int z) const {
  const int n = heightmapResolution;
  if (x < 0 || z < 0 || x >= n || z >= n) return 0;
  // Row-major index: with 33 samples per side, x = 2 and z = 1 give 1 * 33 + 2 = 35.
  const size_t i = static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x);
  if (i >= heights.size()) {
    CheckHeights();
    return 0;
  }
  return heights[i];
}

void TerrainData::SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& block) {
  const int n = heightmapResolution;
  if (n < 1) return;
  // Must come before the writes: it makes each in-grid index valid even if the array was loaded
  // too short. Heights already present are kept and the added ones are 0.
  heights.resize(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
  for (size_t dz = 0; dz < block.size(); ++dz) {
    const int z = zBase + static_cast<int>(dz);
    // The base may be negative: with zBase = -1 the block's first row is dropped and its second
    // lands in grid row 0.
    if (z < 0 || z >= n) continue;
    for (size_t dx = 0; dx < block[dz].size(); ++dx) {
      const int x = xBase + static_cast<int>(dx);
      if (x < 0 || x >= n) continue;
      heights[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] = std::clamp(block[dz][dx], 0.0f, 1.0f);
    }
  }
  // Counts once per call, however many samples were written, even if the whole block fell outside
  // the grid.
  ++revision_;
}

float TerrainData::SampleHeight(float x, float z) const {
  const int n = heightmapResolution;
  if (n < 2 || size.x <= 0 || size.z <= 0) return 0;
  // Maps metres to grid units: with size.x = 1000 and 33 samples, x = 510 gives 0.51 * 32 = 16.32,
  // which is cell 16 with fraction 0.32.
  const float gx = std::clamp(x / size.x, 0.0f, 1.0f) * static_cast<float>(n - 1);
  const float gz = std::clamp(z / size.z, 0.0f, 1.0f) * static_cast<float>(n - 1);
  // Stops at the last cell so that x0 + 1 stays in the grid. At the far edge of 33 samples gx is
  // 32, x0 becomes 31 and fx becomes 1, which picks the edge sample exactly.
  const int x0 = std::min(static_cast<int>(gx), n - 2), z0 = std::min(static_cast<int>(gz), n - 2);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0), h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
  const float h = (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz;
  return h * size.y;
}

void TerrainData::SetAlphamapSize(int width, int height, int layers) {
  alphamapWidth = std::max(width, 1);
  alphamapHeight = std::max(height, 1);
  alphamapLayers = std::max(layers, 1);
  alphamaps.assign(static_cast<size_t>(alphamapWidth) * static_cast<size_t>(alphamapHeight) * static_cast<size_t>(alphamapLayers), 0.0f);
  // Layer is the fastest-running index, so stepping by the layer count hits layer 0 of each cell:
  // 0, 3, 6 and so on for three layers.
  for (size_t i = 0; i < alphamaps.size(); i += static_cast<size_t>(alphamapLayers)) alphamaps[i] = 1.0f;
  ++layersRevision_;
}

float TerrainData::GetAlphamapWeight(int x, int z, int layer) const {
  if (x < 0 || z < 0 || layer < 0 || x >= alphamapWidth || z >= alphamapHeight || layer >= alphamapLayers) return 0;
  // With width 16 and 3 layers, x = 2, z = 1, layer 1 gives (16 + 2) * 3 + 1 = 55.
  const size_t i = (static_cast<size_t>(z) * static_cast<size_t>(alphamapWidth) + static_cast<size_t>(x)) *
                       static_cast<size_t>(alphamapLayers) + static_cast<size_t>(layer);
  return i < alphamaps.size() ? alphamaps[i] : 0.0f;
}

// The y argument is the starting z row. Each weight goes through GetAlphamapWeight, so the result
// keeps the requested size even where it overhangs the map; negative sizes give an empty block.
TerrainData::Alphamap TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
  Alphamap out;
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  out.layers = std::max(alphamapLayers, 0);
  out.weights.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * static_cast<size_t>(out.layers), 0.0f);
  for (int z = 0; z < out.height; ++z)
    for (int ix = 0; ix < out.width; ++ix)
      for (int l = 0; l < out.layers; ++l)
        out.weights[(static_cast<size_t>(z) * static_cast<size_t>(out.width) + static_cast<size_t>(ix)) * static_cast<size_t>(out.layers) +
                    static_cast<size_t>(l)] = GetAlphamapWeight(x + ix, y + z, l);
  return out;
}

void TerrainData::SetAlphamaps(int x, int y, const Alphamap& block) {
  const size_t want = static_cast<size_t>(std::max(alphamapWidth, 0)) * static_cast<size_t>(std::max(alphamapHeight, 0)) *
                      static_cast<size_t>(std::max(alphamapLayers, 0));
  alphamaps.resize(want, 0.0f);
  // Surplus layers in the block are ignored; if it has fewer than the map, the remaining map
  // layers keep their old weights, so sums are not renormalised here.
  const int layers = std::min(block.layers, alphamapLayers);
  for (int z = 0; z < block.height; ++z)
    for (int ix = 0; ix < block.width; ++ix) {
      const int tx = x + ix, tz = y + z;
      if (tx < 0 || tz < 0 || tx >= alphamapWidth || tz >= alphamapHeight) continue;
      for (int l = 0; l < layers; ++l) {
        // The source stride is the block's own layer count, not the smaller shared count, or later
        // cells would be read from the wrong place.
        const size_t src = (static_cast<size_t>(z) * static_cast<size_t>(block.width) + static_cast<size_t>(ix)) * static_cast<size_t>(block.layers) +
                           static_cast<size_t>(l);
        // A block whose weights are shorter than its stated size leaves the matching map weights
        // unchanged.
        if (src >= block.weights.size()) continue;
        alphamaps[(static_cast<size_t>(tz) * static_cast<size_t>(alphamapWidth) + static_cast<size_t>(tx)) * static_cast<size_t>(alphamapLayers) +
                  static_cast<size_t>(l)] = block.weights[src];
      }
    }
  ++layersRevision_;
}

}  // namespace dj
