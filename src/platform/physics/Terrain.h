// Terrain: a placed terrain (its corner at the object's position) with its data. The list of
// enabled terrains is what the game's ground detection walks.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/TerrainData.h"

namespace dj {

class Terrain : public Component {
  DJ_TYPE(Terrain, Component)
 public:
  ~Terrain() override;
  Ref<TerrainData> terrainData;

  /// Enabled terrains of all loaded scenes, in the order they were enabled.
  static const std::vector<Terrain*>& activeTerrains();
  /// World position of the terrain's corner.
  Vector3 GetPosition() const;
  /// World height of the terrain surface under a world point (the object's y when no data).
  float SampleHeight(Vector3 worldPosition) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dj
