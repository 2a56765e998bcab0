// Selectables: state tracking and colour tints.
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace dj {

// Derives one visual state from pointer counts, selection and interactability, and fades the
// target graphic to that state's colour. The event handlers only update counters and flags;
// UpdateVisualState reads them later, starts a fade when the state has changed and advances it.
// Enabled instances are kept in a shared list, which they join in OnEnable and leave in OnDisable.
DJ_REGISTER_RECORD(ColorBlock) {
  t.Field("normalColor", &ColorBlock::normalColor);
  t.Field("highlightedColor", &ColorBlock::highlightedColor);
  t.Field("pressedColor", &ColorBlock::pressedColor);
  t.Field("selectedColor", &ColorBlock::selectedColor);
  t.Field("disabledColor", &ColorBlock::disabledColor);
  t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
  t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

DJ_REGISTER(Selectable) {
  t.Field("interactable", &Selectable::interactable);
  t.Field("transition", &Selectable::transition);
  t.Field("colors", &Selectable::colors);
  t.Field("targetGraphic", &Selectable::targetGraphic);
}

namespace {
std::vector<Selectable*>& Registry() {
  // Allocated once and never deleted, so the list stays usable for objects disabled during static
  // destruction.
  static auto* v = new std::vector<Selectable*>();
  return *v;
}
bool IsLeft(const PointerEventData& d) { return d.button == PointerEventData::InputButton::Left; }
}  // namespace

// Returns the live list, not a copy: enabling or disabling a selectable while iterating over it
// changes the vector underneath.
const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  Registry().push_back(this);
  // Makes the next UpdateVisualState apply its colour with no fade.
  firstVisual_ = true;
}

void Selectable::OnDisable() {
  std::erase(Registry(), this);
  // Forgets held and hovering pointers, so the widget does not come back pressed or highlighted
  // when enabled again.
  hoverCount_ = pressCount_ = 0;
  hasSelection_ = false;
  if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white(), 0);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Combined(gameObject()).interactable;
}

Image* Selectable::image() const {
  Graphic* g = targetGraphic.get();
  if (g && g->GetType().IsA(Image::StaticType())) return static_cast<Image*>(g);
  return GetComponent<Image>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: a selected widget under the pointer shows Selected,
  // not Highlighted, and a disabled one ignores everything else.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown()) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!IsLeft(data)) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  // Counted even when not interactable; the Disabled state hides the press until interaction is
  // allowed again.
  ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (!IsLeft(data)) return;
  // OnDisable may have cleared the count while a pointer was held. Without the floor, the late
  // release would leave -1 and the next press would only reach 0.
  pressCount_ = std::max(0, pressCount_ - 1);
}

void Selectable::OnPointerEnter(PointerEventData&) { ++hoverCount_; }
void Selectable::OnPointerExit(PointerEventData&) { hoverCount_ = std::max(0, hoverCount_ - 1); }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::UpdateVisualState(float dt) {
  Graphic* g = targetGraphic.get();
  // Leaves firstVisual_ set, so a graphic assigned later still gets its first colour without a
  // fade.
  if (!g) return;
  SelectionState state = currentSelectionState();
  if (transition == Transition::ColorTint) {
    Color c = colors.normalColor;
    switch (state) {
      case SelectionState::Normal: c = colors.normalColor; break;
      case SelectionState::Highlighted: c = colors.highlightedColor; break;
      case SelectionState::Pressed: c = colors.pressedColor; break;
      case SelectionState::Selected: c = colors.selectedColor; break;
      case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    c = c * colors.colorMultiplier;
    // A fade is started once per state change, not on every call; UpdateTint below carries it on
    // with each call.
    if (firstVisual_ || state != shownState_) g->CrossFadeColor(c, firstVisual_ ? 0 : colors.fadeDuration);
  }
  firstVisual_ = false;
  shownState_ = state;
  g->UpdateTint(dt);
}

}  // namespace dj
