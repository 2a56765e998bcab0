// ZVK_Customizer_Loadout: what a vehicle's customizer remembers — paint, spoiler, siren,
// wheel set, decals, neon, the four upgrade levels and the handling settings. Saved as
// the JSON text of this record (keys in declaration order).
#pragma once

#include "customization/core/ZVK_CustomizationData.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Color.h"

namespace dj {

class Component;

struct ZVK_Customizer_Loadout {
  DJ_RECORD(ZVK_Customizer_Loadout)
  /// The no-paint colour (1, 1, 1, 0) means that no paint was chosen.
  static constexpr Color kNoPaint{1, 1, 1, 0};

  Color paint = kNoPaint;
  int spoiler = -1;  ///< index in the spoiler manager's list, -1 none
  int siren = -1;    ///< index in the siren manager's list, -1 none
  int wheel = -1;    ///< index in the changeable-wheels list, -1 the vehicle's own
  int engineLevel = 0, handlingLevel = 0, brakeLevel = 0, speedLevel = 0;  ///< 0..5
  int decalIndexFront = -1, decalIndexBack = -1, decalIndexLeft = -1, decalIndexRight = -1;
  int neonIndex = -1;
  ZVK_CustomizationData customizationData;

  bool HasPaint() const { return !ColorsEqual(paint, kNoPaint); }
  /// Copies the part of the vehicle state that `component` (one of the eight managers)
  /// owns into this record; any other or a missing component changes nothing.
  void UpdateLoadout(Component* component);
};

}  // namespace dj
