// Dropdown: shows the chosen option in its caption; a click opens a list of the options
// under the root canvas (with a full-screen blocker behind it that closes it), and
// choosing an option sets `value` and notifies onValueChanged.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class Sprite;
class Text;
class SceneObject;

struct DropdownOption {
  DJ_RECORD(DropdownOption)
  std::string text;
  Ref<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ILayoutController {
  DJ_TYPE(Dropdown, Selectable)
 public:
  std::vector<DropdownOption> options;
  int value = 0;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  UIEvent<int> onValueChanged;
  /// Height of a list item in canvas units (0: the dropdown's own height).
  float itemHeight = 0;
  Color listColor{1, 1, 1, 1};
  Color itemColor{1, 1, 1, 1};
  Color selectedItemColor{0.85f, 0.9f, 1.0f, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// Clamps to the options and notifies when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const;
  /// The open list (its items are children named "Item <i>: <text>"), or null.
  SceneObject* list() const;

  void OnPointerClick(PointerEventData& data) override;
  void UpdateLayout() override { RefreshShownValue(); }
  int layoutOrder() const override { return 2; }
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  /// `now`: take the list out of the event system at once (not while being disabled,
  /// which may happen inside the teardown of the list's own hierarchy).
  void Close(bool now);
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
};

}  // namespace dj
