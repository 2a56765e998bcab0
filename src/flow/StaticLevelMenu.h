// StaticLevelMenu: fills in level buttons laid out in the scene (LevelButtonData) before
// its first frame: label, lock icon, open state, stars and a press handler that loads
// "Level n".
#pragma once

#include <vector>

#include "flow/LevelButtonData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Sprite;

class StaticLevelMenu : public Component {
  DJ_TYPE(StaticLevelMenu, Component)
 public:
  Ref<Sprite> fullStar, emptyStar;
  std::vector<LevelButtonData> levelButtons;

  void SetupLevelButtons();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
