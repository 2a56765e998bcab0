// Decals and the neon under-glow: materials shown through decal projectors — four decal
// locations on the body (front, back, left, right) and one neon below the vehicle.
#pragma once

#include <vector>

#include "customization/core/ZVK_Customizer.h"

namespace dj {

class DecalProjector;
class Material;

/// One decal location: the projector below it gets the material.
class ZVK_Customizer_Decal : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer_Decal, ZVK_Core)
 public:
  void SetDecal(Material* material);

 private:
  Ref<DecalProjector> decalRenderer;
};

class ZVK_Customizer_DecalManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_DecalManager, ZVK_Customizer_Part)
 public:
  Ref<ZVK_Customizer_Decal> decalFront, decalBack, decalLeft, decalRight;
  int index_decalFront = -1, index_decalBack = -1, index_decalLeft = -1, index_decalRight = -1;
  std::vector<Ref<Material>> decals;
  Ref<Material> decal_Null;  ///< the material meaning "no decal"

  void Initialize();
  /// Location 0 front, 1 back, 2 left, 3 right; other values change nothing but still record.
  void Upgrade(int location, Material* material);
  void UpgradeWithoutSave(int location, Material* material);
  /// The highest index whose entry is `material`, -1 when none.
  int FindMaterialIndex(const Material* material) const;
  void Restore();
  void DisableAll();
  void EnableAll();

 private:
  ZVK_Customizer_Decal* At(int location);
  int* IndexAt(int location);
  void SetAll(Material* m, bool show);
};

class ZVK_Customizer_Neon : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer_Neon, ZVK_Core)
 public:
  void SetNeonMaterial(Material* material);

 private:
  Ref<DecalProjector> neonRenderer;
};

class ZVK_Customizer_NeonManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_NeonManager, ZVK_Customizer_Part)
 public:
  int index = -1;
  std::vector<Ref<Material>> neons;
  Ref<Material> neon_Null;

  /// The neon below this manager; made as a child "Neon" when missing.
  ZVK_Customizer_Neon* Neon();
  void Initialize();
  void Upgrade(Material* material);
  void UpgradeWithoutSave(Material* material);
  int FindMaterialIndex(const Material* material) const;
  void Restore();
  void DisableAll();
  void EnableAll();

 private:
  Ref<ZVK_Customizer_Neon> _neon;
};

}  // namespace dj
