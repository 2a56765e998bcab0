// StaticLevelMenu: level buttons placed in the scene, filled from the saved progress.
#include "flow/StaticLevelMenu.h"

#include <string>

#include "flow/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj {

// Registered as a record rather than as a component, so the levelButtons list below can hold these
// entries by value.
DJ_REGISTER_RECORD(LevelButtonData) {
  t.Field("button", &LevelButtonData::button);
  t.Field("levelText", &LevelButtonData::levelText);
  t.Field("lockIcon", &LevelButtonData::lockIcon);
  t.Field("stars", &LevelButtonData::stars);
  t.Field("levelNumber", &LevelButtonData::levelNumber);
}

DJ_REGISTER(StaticLevelMenu) {
  t.Field("fullStar", &StaticLevelMenu::fullStar);
  t.Field("emptyStar", &StaticLevelMenu::emptyStar);
  t.Field("levelButtons", &StaticLevelMenu::levelButtons);
  t.Method("SetupLevelButtons", &StaticLevelMenu::SetupLevelButtons);
}

void StaticLevelMenu::Start() { SetupLevelButtons(); }

// Fills each entry from the saved progress and can be run again, as every write replaces the
// earlier state. A null reference skips just its own part of the entry.
void StaticLevelMenu::SetupLevelButtons() {
  for (const LevelButtonData& data : levelButtons) {
    const int level = data.levelNumber;
    const bool open = ProgressKeys::IsLevelOpen(level);
    const int starCount = ProgressKeys::StoredStars(level);
    if (data.levelText) data.levelText->text = "Level " + std::to_string(level);
    if (data.lockIcon) data.lockIcon->SetActive(!open);
    if (Button* button = data.button.get()) {
      button->interactable = open;
      // Without this, a second run would leave two scene loads on one press.
      button->onClick.RemoveAllListeners();
      // The handler holds its own copy of the name, so it needs neither this component nor the
      // loop's data when the press comes.
      const std::string scene = ProgressKeys::LevelScene(level);
      button->onClick.AddListener([scene] { SceneManager::LoadScene(scene); });
    }
    // Drawn just for exactly three images; any other count is left as laid out. With starCount 2,
    // images 0 and 1 get fullStar and image 2 gets emptyStar.
    if (data.stars.size() == 3) {
      for (int j = 0; j < 3; ++j)
        if (Image* image = data.stars[static_cast<size_t>(j)].get()) image->sprite = j < starCount ? fullStar : emptyStar;
    }
  }
}

}  // namespace dj
