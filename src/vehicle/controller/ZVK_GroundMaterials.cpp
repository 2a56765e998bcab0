// ZVK_GroundMaterials: field declarations of the surface table and its shared instance.
#include "vehicle/controller/ZVK_GroundMaterials.h"

#include "platform/core/Log.h"
#include "vehicle/controller/ZVK_SettingsAsset.h"

namespace dj {

// Declares the surface table to the type system, from the nested records up to the asset, and
// provides lookup by index. A terrain's splatmap indexes refer to positions in `frictions`, so
// reordering that list changes what terrains select.
DJ_REGISTER_NESTED_RECORD(ZVK_GroundMaterials, GroundMaterialFrictions, "ZVK_GroundMaterials.GroundMaterialFrictions") {
  using G = ZVK_GroundMaterials::GroundMaterialFrictions;
  t.Field("groundMaterial", &G::groundMaterial);
  t.Field("forwardStiffness", &G::forwardStiffness);
  t.Field("sidewaysStiffness", &G::sidewaysStiffness);
  t.Field("slip", &G::slip);
  t.Field("damp", &G::damp);
  t.Field("volume", &G::volume);
  t.Field("groundParticles", &G::groundParticles);
  t.Field("groundSound", &G::groundSound);
  t.Field("skidmark", &G::skidmark);
  t.Field("deflate", &G::deflate);
}

DJ_REGISTER_NESTED_RECORD(ZVK_GroundMaterials, SplatmapIndexes, "ZVK_GroundMaterials.SplatmapIndexes") {
  t.Field("index", &ZVK_GroundMaterials::SplatmapIndexes::index);
}

DJ_REGISTER_NESTED_RECORD(ZVK_GroundMaterials, TerrainFrictions, "ZVK_GroundMaterials.TerrainFrictions") {
  t.Field("groundMaterial", &ZVK_GroundMaterials::TerrainFrictions::groundMaterial);
  t.Field("splatmapIndexes", &ZVK_GroundMaterials::TerrainFrictions::splatmapIndexes);
}

DJ_REGISTER(ZVK_GroundMaterials) {
  t.Field("frictions", &ZVK_GroundMaterials::frictions);
  t.Field("terrainFrictions", &ZVK_GroundMaterials::terrainFrictions);
}

// The empty table is handled first because the fallback to entry 0 needs at least one entry. With
// four entries, 3 gives the last one, while 4 and -1 both give entry 0. The result refers into the
// table, so resizing `frictions` invalidates it.
const ZVK_GroundMaterials::GroundMaterialFrictions& ZVK_GroundMaterials::Entry(int index) const {
  static const GroundMaterialFrictions kDefault{};
  if (frictions.empty()) return kDefault;
  if (index < 0 || index >= static_cast<int>(frictions.size())) return frictions[0];
  return frictions[static_cast<size_t>(index)];
}

ZVK_GroundMaterials* ZVK_GroundMaterials::Instance() { return ZVK_SettingsAsset<ZVK_GroundMaterials>::Get(kPath); }

}  // namespace dj
