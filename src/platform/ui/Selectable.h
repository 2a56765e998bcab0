// Selectable: the base of interactive widgets. Tracks pointer hover and press (several
// pointers at once), selection, and tints its target graphic by state. A widget is
// interactable when its own flag and every canvas group above allow it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"
#include "platform/ui/EventHandlers.h"

namespace dj {

class Graphic;
class Image;

/// The tint of each selectable state.
struct ColorBlock {
  DJ_RECORD(ColorBlock)
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  ///< s of unscaled time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  DJ_TYPE(Selectable, Component)
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };


  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic tinted by state; found on the object when not set.
  Ref<Graphic> targetGraphic;

  /// interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  /// The target graphic when it is an image, else the image on this object (or null).
  Image* image() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return hoverCount_ > 0; }
  bool isPointerDown() const { return pressCount_ > 0; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Enabled selectables (the UI module updates their tints each frame).
  static const std::vector<Selectable*>& allSelectables();
  /// Moves the tint towards the colour of the current state.
  void UpdateVisualState(float unscaledDeltaTime);

 protected:
  bool hasSelection() const { return hasSelection_; }

 private:
  int hoverCount_ = 0;
  int pressCount_ = 0;
  bool hasSelection_ = false;
  bool firstVisual_ = true;
  SelectionState shownState_ = SelectionState::Normal;
};

DJ_ENUM(Selectable::Transition, "None", "ColorTint");
DJ_ENUM(Selectable::SelectionState, "Normal", "Highlighted", "Pressed", "Selected", "Disabled");

}  // namespace dj
