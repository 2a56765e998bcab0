// Spoilers and sirens: one of a set of add-on objects below the manager is shown; spoilers
// take the body paint on the material slot `index` of their own renderer.
#pragma once

#include <vector>

#include "customization/core/ZVK_Customizer.h"
#include "platform/core/math/Color.h"

namespace dj {

class MeshRenderer;

class ZVK_Customizer_Spoiler : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_Spoiler, ZVK_Customizer_Part)
 public:
  Ref<MeshRenderer> bodyRenderer;  ///< the spoiler's mesh renderer
  int index = -1;                  ///< material slot to paint, -1 none
  /// Paints slot `index` of the renderer's own copy (nothing for -1).
  void UpdatePaint(Color c);
  /// Takes the loadout's paint when it has one.
  void OnEnable() override;

 private:
  Color color_{0.5f, 0.5f, 0.5f, 1};
};

class ZVK_Customizer_SpoilerManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_SpoilerManager, ZVK_Customizer_Part)
 public:
  std::vector<Ref<ZVK_Customizer_Spoiler>> spoilers;
  int spoilerIndex = -1;
  bool paintSpoilers = true;  ///< the paint wrapper also paints the spoilers

  void Initialize();
  void Upgrade(int index);
  void UpgradeWithoutSave(int index);
  void Paint(Color c);
  void Restore();
  void DisableAll();
  void EnableAll();
  void GetAllSpoilers();

 private:
  bool Choose(int index);
};

/// A marker on each siren object.
class ZVK_Customizer_Siren : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer_Siren, ZVK_Core)
};

class ZVK_Customizer_SirenManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_SirenManager, ZVK_Customizer_Part)
 public:
  std::vector<Ref<ZVK_Customizer_Siren>> sirens;
  int sirenIndex = -1;

  void Initialize();
  void Upgrade(int index);
  void UpgradeWithoutSave(int index);
  void Restore();
  void DisableAll();
  void EnableAll();
  void GetAllSirens();

 private:
  bool Choose(int index);
};

}  // namespace dj
