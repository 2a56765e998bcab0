// KeyRebinding: the "Controls" page of the settings. Each row shows a driving action with
// its key; pressing the row's button waits for the next key, which becomes the action's
// key at once (in the preference store, so every later scene and the next start use it).
// A key another row already has is swapped between the two rows; a key some other binding
// uses (the arrow keys, the right-hand Shift and Ctrl) is refused with a message; Escape
// cancels. Reset returns every row to the default keys. While it waits for a key the
// scene's MenuNavigator is paused; while the page is shown the navigator's focus stays on
// the page and Escape leaves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/KeyCode.h"

namespace dj {

class Button;
class InputAction;
class InputActionAsset;
class MenuNavigator;
class Text;

class KeyRebinding : public Component {
  DJ_TYPE(KeyRebinding, Component)
 public:
  /// One action (or one half of an axis) on the page.
  struct Row {
    static const TypeInfo& StaticType();
    std::string action;    ///< "Vehicle/Throttle" (map/action as in the bindings file)
    std::string part;      ///< "" or the composite part ("negative", "positive")
    std::string title;     ///< the name messages use ("Throttle", "Steering left")
    Ref<Text> keyText;     ///< shows the key (or "Press a key")
  };

  std::vector<Row> rows;
  Ref<SceneObject> page;             ///< the page; waiting stops when it is hidden (optional)
  Ref<Text> messageText;             ///< what the last choice did (optional)
  Ref<MenuNavigator> navigator;      ///< paused while waiting for a key (optional)
  Ref<Button> backButton;            ///< Escape's button while the page is shown (optional)

  // State.
  int listening = -1;                ///< the row waiting for a key, −1 when none
  std::string message;               ///< the text of messageText

  /// Waits for the next key for row `index` (bound to the rows' buttons). A bad index
  /// logs one warning and does nothing.
  void Listen(int index);
  /// Stops waiting without a change.
  void CancelListening();
  /// Gives row `index` the key, by the swap-or-refuse rule; false when refused.
  bool Assign(int index, KeyCode key);
  /// Deletes the stored keys: every action back to its default key.
  void ResetToDefaults();

  /// The action set the page shows and edits (null when it could not load).
  InputActionAsset* actions() const { return set_.get(); }

  KeyRebinding();
  ~KeyRebinding() override;

 public:  // lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  InputAction* ActionOf(const Row& row, int* part) const;
  void Refresh();
  void ShowMessage(std::string text);
  void ReloadLiveSets();
  void PauseNavigator(bool paused);

  std::unique_ptr<InputActionAsset> set_;
  int64_t listenFrame_ = -1;
  bool resumeNavigator_ = false;
  bool pageShown_ = false;
  Ref<Button> savedBack_;
  std::vector<Ref<SceneObject>> savedPanels_;
};

}  // namespace dj
