// LevelButtonUI: one configurable level button.
#include "flow/LevelButtonUI.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(LevelButtonUI) {
  t.Field("levelIndex", &LevelButtonUI::levelIndex);
  t.Field("button", &LevelButtonUI::button);
  t.Field("levelText", &LevelButtonUI::levelText);
  t.Field("lockIcon", &LevelButtonUI::lockIcon);
}

void LevelButtonUI::Setup(int index, int unlockedLevel) {
  levelIndex = index;
  if (levelText) levelText->text = "Level " + std::to_string(index);
  const bool open = unlockedLevel >= index;
  if (lockIcon) lockIcon->SetActive(!open);
  Button* b = button.get();
  if (!b) return;
  b->interactable = open;
  // Set up again (say with a new highest level): the old handler goes.
  b->onClick.RemoveListeners(this);
  if (open) {
    const int buildIndex = levelIndex;
    b->onClick.AddListener([buildIndex] { SceneManager::LoadScene(buildIndex); }, this);
  }
}

}  // namespace dj
