// LevelMenuManager: level buttons copied from a template.
#include "flow/LevelMenuManager.h"

#include <string>

#include "flow/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(LevelMenuManager) {
  t.Field("levelButtonPrefab", &LevelMenuManager::levelButtonPrefab);
  t.Field("buttonParent", &LevelMenuManager::buttonParent);
  t.Field("fullStar", &LevelMenuManager::fullStar);
  t.Field("emptyStar", &LevelMenuManager::emptyStar);
  t.Field("totalLevels", &LevelMenuManager::totalLevels);
  t.Method("GenerateLevelButtons", &LevelMenuManager::GenerateLevelButtons);
}

// Nothing removes copies made earlier, so a second call, for instance through the registered
// method, adds another full set of buttons.
void LevelMenuManager::Start() { GenerateLevelButtons(); }

namespace {
// Looks the piece up by name below `root`. A miss returns null, so the caller skips that piece,
// and adds the name to `missing` with a comma between names, as in "LockIcon, Star2".
SceneObject* Child(SceneObject* root, std::string_view name, std::string& missing) {
  Transform* t = root->transform().Find(name);
  if (!t) {
    if (!missing.empty()) missing += ", ";
    missing += name;
    return nullptr;
  }
  return t->gameObject();
}
}  // namespace

void LevelMenuManager::GenerateLevelButtons() {
  if (totalLevels <= 0) return;
  if (!levelButtonPrefab) {
    Log::Error("Flow", gameObject()->name() + ": LevelMenuManager.levelButtonPrefab is not set; no level buttons");
    return;
  }
  Transform* parent = buttonParent ? &buttonParent->transform() : nullptr;
  std::string missing;  // pieces the template lacks, reported once
  for (int level = 1; level <= totalLevels; ++level) {
    SceneObject* copy = Instantiate(*levelButtonPrefab, parent);
    if (!copy) return;
    // Named per level, so scripted input and the dump can tell the buttons apart.
    copy->SetName("LevelButton" + std::to_string(level));
    // Emptied for each copy: the copies share one template and lack the same pieces, so the list
    // of the last copy names each piece once.
    missing.clear();
    const bool open = ProgressKeys::IsLevelOpen(level);
    const int starCount = ProgressKeys::StoredStars(level);

    if (SceneObject* label = Child(copy, "LevelText", missing))
      if (auto* text = label->GetComponent<Text>()) text->text = "Level " + std::to_string(level);
    Button* button = copy->GetComponent<Button>();
    if (button) button->interactable = open;
    else missing += missing.empty() ? "Button" : ", Button";
    if (SceneObject* lock = Child(copy, "LockIcon", missing)) lock->SetActive(!open);
    // Star k is full from a count of k up: a stored count of 2 fills Star1 and Star2 and leaves
    // Star3 empty.
    for (int k = 1; k <= 3; ++k) {
      if (SceneObject* star = Child(copy, "Star" + std::to_string(k), missing))
        if (auto* image = star->GetComponent<Image>()) image->sprite = starCount >= k ? fullStar : emptyStar;
    }
    if (button) {
      // The name is captured by value because the click comes long after this pass of the loop has
      // ended. Locked levels get the handler too; only `interactable`, set above, marks them as
      // closed.
      const std::string scene = ProgressKeys::LevelScene(level);
      button->onClick.AddListener([scene] { SceneManager::LoadScene(scene); });
    }
  }
  // Comes after the loop, so a template short of several pieces gives one line and not one per
  // level.
  if (!missing.empty())
    Log::Error("Flow", gameObject()->name() + ": the level button template '" + levelButtonPrefab->name() +
                           "' lacks " + missing);
}

}  // namespace dj
