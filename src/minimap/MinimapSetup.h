// MinimapSetup: what lets the minimap template drop into any level's interface. Before the
// first frame it finds the places of the level the icons point at, and centres the large
// view on the canvas:
// - the finish: the object named `finishName`, or when that is empty the object of the
//   level's FinishTrigger; it fills MinimapUIController.finishPoint (and a finish
//   indicator's) when they are empty;
// - further places: otherPoints[i] of the MinimapUIController below this object gets the
//   object named placeNames[i] when its worldTarget is empty;
// - an icon whose place the level does not have is hidden;
// - with `centreOnCanvas`, the MinimapToggle below this object gets the centerPosition that
//   puts its panel's centre on the canvas centre (its parent may sit anywhere).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dj {

class MinimapSetup : public Component {
  DJ_TYPE(MinimapSetup, Component)
 public:
  std::string finishName;
  std::vector<std::string> placeNames{"Petrol Station", "Shop"};
  bool centreOnCanvas = true;

  /// Finds an active object of the loaded scenes by its name (or path), depth first.
  static SceneObject* FindByName(const std::string& name);
  void Start() override;
};

}  // namespace dj
