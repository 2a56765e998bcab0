// LevelButtonUI: a self-contained level button its owner sets up with the button's level
// and the highest open level; an open button loads the scene whose build index is the
// level number.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Button;
class Text;

class LevelButtonUI : public Component {
  DJ_TYPE(LevelButtonUI, Component)
 public:
  int levelIndex = 0;            ///< the level (and build index) this button opens
  Ref<Button> button;            ///< required
  Ref<Text> levelText;           ///< required
  Ref<SceneObject> lockIcon;     ///< required

  /// Locked (icon shown, not interactable, no handler) when unlockedLevel < index; open
  /// otherwise, with a handler that loads build index `index`. A later Setup replaces the
  /// handler an earlier one added.
  void Setup(int index, int unlockedLevel);
};

}  // namespace dj
