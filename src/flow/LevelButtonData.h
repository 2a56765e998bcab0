// LevelButtonData: one level button laid out in a menu scene, as StaticLevelMenu fills it.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class Button;
class Text;
class Image;
class SceneObject;

struct LevelButtonData {
  DJ_RECORD(LevelButtonData)
  Ref<Button> button;            ///< optional
  Ref<Text> levelText;           ///< optional: "Level n"
  Ref<SceneObject> lockIcon;     ///< optional: shown while locked
  std::vector<Ref<Image>> stars; ///< used only when it holds exactly three images
  int levelNumber = 0;           ///< the level this button opens
};

}  // namespace dj
