// Stand-ins for the physics module's TerrainData and Terrain (the render suites do not link
// physics): the same field names and types, which is all the terrain renderer reads. Holds
// type registrations: include it from one .cpp per test binary.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Reflect.h"

namespace dj {

class StandInTerrainData : public Asset {
  DJ_TYPE(StandInTerrainData, Asset)
 public:
  Vector3 size{100, 10, 100};
  int heightmapResolution = 2;
  std::vector<float> heights;
  int alphamapWidth = 1, alphamapHeight = 1, alphamapLayers = 1;
  std::vector<float> alphamaps;
  uint32_t revision = 0, layersRevision = 0;

  /// Heights from f(u, v) with u, v in 0..1 over the grid.
  template <class F>
  void SetHeights(int n, F f) {
    heightmapResolution = n;
    heights.resize(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) heights[static_cast<size_t>(z) * n + x] = f(x / float(n - 1), z / float(n - 1));
    ++revision;
  }
  /// A w × h two-layer map: layer 1's weight from g(u, v), layer 0 the rest.
  template <class G>
  void SetTwoLayers(int w, int h, G g) {
    alphamapWidth = w;
    alphamapHeight = h;
    alphamapLayers = 2;
    alphamaps.resize(static_cast<size_t>(w) * h * 2);
    for (int z = 0; z < h; ++z)
      for (int x = 0; x < w; ++x) {
        const float b = g((x + 0.5f) / w, (z + 0.5f) / h);
        alphamaps[(static_cast<size_t>(z) * w + x) * 2] = 1 - b;
        alphamaps[(static_cast<size_t>(z) * w + x) * 2 + 1] = b;
      }
    ++layersRevision;
  }
};
DJ_REGISTER(StandInTerrainData) {
  t.Field("size", &StandInTerrainData::size);
  t.Field("heightmapResolution", &StandInTerrainData::heightmapResolution);
  t.Field("heights", &StandInTerrainData::heights);
  t.Field("alphamapWidth", &StandInTerrainData::alphamapWidth);
  t.Field("alphamapHeight", &StandInTerrainData::alphamapHeight);
  t.Field("alphamapLayers", &StandInTerrainData::alphamapLayers);
  t.Field("alphamaps", &StandInTerrainData::alphamaps);
  t.State("revision", &StandInTerrainData::revision);
  t.State("layersRevision", &StandInTerrainData::layersRevision);
}

/// Like the physics Terrain: a component naming the data in "terrainData".
class StandInTerrain : public Component {
  DJ_TYPE(StandInTerrain, Component)
 public:
  Ref<StandInTerrainData> terrainData;
};
DJ_REGISTER(StandInTerrain) { t.Field("terrainData", &StandInTerrain::terrainData); }

}  // namespace dj
