// The customiser screen's buttons: paint colours, wheel sets, spoilers and sirens go
// through the ZVK_CustomizationManager wrapper; upgrades, decals and neons call the active
// vehicle's managers directly.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Material;
class Text;
class ZVK_Customizer;

/// The active player vehicle's customizer, or null (no vehicle, or one without a customizer).
ZVK_Customizer* ActiveCustomizer();

class ZVK_UI_Color : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Color, ZVK_Core)
 public:
  enum class PickedColor { Orange, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };
  PickedColor _pickedColor = PickedColor::Orange;
  /// The paint each value sends; a value outside the list sends (0, 0, 0, 0).
  static Color ColorOf(PickedColor picked);
  void OnClick();
};

class ZVK_UI_Wheel : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Wheel, ZVK_Core)
 public:
  int wheelIndex = 0;
  void OnClick();
};

class ZVK_UI_Spoiler : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Spoiler, ZVK_Core)
 public:
  int index = 0;
  void Upgrade();
};

class ZVK_UI_Siren : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Siren, ZVK_Core)
 public:
  int index = 0;
  void Upgrade();
};

class ZVK_UI_Upgrade : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Upgrade, ZVK_Core)
 public:
  enum class UpgradeClass { Engine, Handling, Brake, Speed };
  UpgradeClass upgradeClass = UpgradeClass::Engine;
  Ref<Text> levelText;
  /// One level up on this axis (nothing at 5), then the level text.
  void OnClick();
  /// Shows the axis level ("-" when the vehicle has no upgrade manager).
  void CheckLevel();
  void OnEnable() override;
};

class ZVK_UI_Decal : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Decal, ZVK_Core)
 public:
  int location = 0;  ///< 0 front, 1 back, 2 left, 3 right
  Ref<Material> material;
  void Upgrade();
  void SetLocation(int value) { location = value; }
};

/// A location tab: retargets every decal button of the scene.
class ZVK_UI_DecalSetLocation : public ZVK_Core {
  DJ_TYPE(ZVK_UI_DecalSetLocation, ZVK_Core)
 public:
  int location = 0;
  void Upgrade();
  void SetLocation(int value) { location = value; }
};

class ZVK_UI_Neon : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Neon, ZVK_Core)
 public:
  Ref<Material> material;
  void Upgrade();
};

DJ_ENUM(ZVK_UI_Color::PickedColor, "Orange", "Red", "Green", "Blue", "Black", "White", "Cyan", "Magenta", "Pink");
DJ_ENUM(ZVK_UI_Upgrade::UpgradeClass, "Engine", "Handling", "Brake", "Speed");

}  // namespace dj
