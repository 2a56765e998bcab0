// ZVK_GroundMaterials: the surface friction table ("ZVK Assets/ZVK_GroundMaterials").
// Entry 0 of `frictions` is the default surface; terrains map their texture layers to
// entries through `terrainFrictions`. Loaded once and shared by every wheel.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicMaterial.h"

namespace dj {

class ZVK_GroundMaterials : public Asset {
  DJ_TYPE(ZVK_GroundMaterials, Asset)
 public:
  static constexpr const char* kPath = "ZVK Assets/ZVK_GroundMaterials";

  struct GroundMaterialFrictions {
    static const TypeInfo& StaticType();
    Ref<PhysicMaterial> groundMaterial;  ///< the surface material selecting this entry
    float forwardStiffness = 1;
    float sidewaysStiffness = 1;
    float slip = 0.25f;   ///< slip above which a wheel counts as skidding here
    float damp = 1;       ///< wheel damping rate at zero throttle
    float volume = 1;     ///< tyre sound volume
    Ref<SceneObject> groundParticles;  ///< tyre particle template
    Ref<AudioClip> groundSound;
    Ref<SceneObject> skidmark;         ///< skid-mark renderer template
    bool deflate = false;              ///< driving onto it flattens the tyre
  };
  struct SplatmapIndexes {
    static const TypeInfo& StaticType();
    int index = 0;  ///< `frictions` entry of one terrain texture layer
  };
  struct TerrainFrictions {
    static const TypeInfo& StaticType();
    Ref<PhysicMaterial> groundMaterial;  ///< material of the terrain's collider
    std::vector<SplatmapIndexes> splatmapIndexes;
  };

  std::vector<GroundMaterialFrictions> frictions;
  std::vector<TerrainFrictions> terrainFrictions;

  /// Entry `index`, or entry 0 when the index is outside the table, or a default entry
  /// when the table is empty (never null).
  const GroundMaterialFrictions& Entry(int index) const;

  /// The shared asset; a missing file logs one "[ZVK]" error and registers an empty
  /// table in its place (every surface then uses the default entry).
  static ZVK_GroundMaterials* Instance();
};

}  // namespace dj
