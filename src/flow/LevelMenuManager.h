// LevelMenuManager: builds the level menu from a button template before its first frame:
// one button per level 1..totalLevels with "Level n", a lock icon while the level is
// locked and three stars by the saved count; an open level's button loads "Level n".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Sprite;

class LevelMenuManager : public Component {
  DJ_TYPE(LevelMenuManager, Component)
 public:
  /// Required. Below its root: "LevelText" (a Text), "LockIcon", "Star1".."Star3"
  /// (Images); the root carries the Button. A missing piece is skipped (one error line).
  Ref<SceneObject> levelButtonPrefab;
  Ref<SceneObject> buttonParent;  ///< where the buttons go, in level order
  Ref<Sprite> fullStar, emptyStar;
  int totalLevels = 10;

  void GenerateLevelButtons();

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
