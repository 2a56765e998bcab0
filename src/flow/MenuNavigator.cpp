// MenuNavigator: spatial focus between buttons, pressing, back and pause keys.
#include "flow/MenuNavigator.h"

#include <cmath>

#include "flow/Pause.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace dj {

DJ_REGISTER(MenuNavigator) {
  t.Field("backButton", &MenuNavigator::backButton);
  t.Field("firstSelected", &MenuNavigator::firstSelected);
  t.Field("pause", &MenuNavigator::pause);
  t.Field("modalPanels", &MenuNavigator::modalPanels);
  t.Field("focusScale", &MenuNavigator::focusScale);
}

namespace {
// A RectTransform's position is its pivot, which need not be the middle, so the rectangle's own
// centre is preferred when there is one.
Vector3 CentreOf(const Button* b) {
  if (auto* rt = b->gameObject()->GetComponent<RectTransform>()) return rt->worldCenter();
  return b->transform().position();
}
bool KeyDown(KeyCode a, KeyCode b = KeyCode::None) {
  return Input::GetKeyDown(a) || (b != KeyCode::None && Input::GetKeyDown(b));
}
}  // namespace

Button* MenuNavigator::focused() const { return focused_.get(); }

// Accepts null, so callers can pass a reference's pointer straight in. It is asked again at each
// use, because a button can be hidden, disabled or locked between two key presses.
bool MenuNavigator::Usable(const Button* b) const {
  if (!b || !b->gameObject()->activeInHierarchy() || !b->enabled() || !b->interactable ||
      b->gameObject()->scene() != gameObject()->scene())
    return false;
  if (modalPanels.empty()) return true;
  // With panels, only the buttons of a shown panel take the focus.
  for (const Ref<SceneObject>& p : modalPanels)
    if (p && p->activeInHierarchy() && b->transform().IsChildOf(p->transform())) return true;
  return false;
}

bool MenuNavigator::NavigationAllowed() const {
  if (modalPanels.empty()) return true;
  for (const Ref<SceneObject>& p : modalPanels)
    if (p && p->activeInHierarchy()) return true;
  return false;
}

// The old button gets its scale back before the new one's is read. In the other order, focusing
// the same button twice would take the enlarged scale as its base and grow it by `focusScale` each
// time. Null just drops the focus.
void MenuNavigator::Focus(Button* b) {
  if (Button* old = focused_.get()) old->transform().SetLocalScale(focusedBaseScale_);
  focused_ = b;
  if (!b) return;
  focusedBaseScale_ = b->transform().localScale();
  b->transform().SetLocalScale(focusedBaseScale_ * focusScale);
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(b->gameObject());
}

// Without a usable focus, the direction is ignored and a starting button is chosen. Otherwise the
// other usable buttons are scored by their distance from the current one and the lowest score
// wins.
void MenuNavigator::Move(int dx, int dy) {
  Button* cur = focused_.get();
  if (!Usable(cur)) {
    // The first key only shows the focus: the chosen first button, else the top-left one.
    Button* first = Usable(firstSelected.get()) ? firstSelected.get() : nullptr;
    if (!first) {
      float best = 0;
      for (Selectable* s : Selectable::allSelectables()) {
        auto* b = dynamic_cast<Button*>(s);
        // The back button is not picked as a starting point, though the directional search below
        // can still reach it.
        if (!Usable(b) || b == backButton.get()) continue;
        Vector3 c = CentreOf(b);
        // The lowest score wins and y points up, so height counts four times as much as x: a
        // button at (100, 300) scores -1100 and beats one at (0, 200) with -800.
        float score = -c.y * 4 + c.x;  // rows first, then left to right
        if (!first || score < best) first = b, best = score;
      }
    }
    Focus(first);
    return;
  }
  Vector3 from = CentreOf(cur);
  Button* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : Selectable::allSelectables()) {
    auto* b = dynamic_cast<Button*>(s);
    if (b == cur || !Usable(b)) continue;
    Vector3 d = CentreOf(b) - from;
    // `along` is the distance in the pressed direction, negative for a button behind; `across` is
    // the offset to the side.
    float along = dx != 0 ? d.x * dx : d.y * dy;
    float across = dx != 0 ? std::fabs(d.y) : std::fabs(d.x);
    if (along <= 1.0f) continue;  // not in that direction
    // Sideways offset costs double, which favours buttons in line: one 100 ahead and level scores
    // 100 and beats one 60 ahead but 30 aside, which scores 120.
    float score = along + 2.0f * across;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  // With no button that way the focus stays where it is; it does not wrap round.
  if (best) Focus(best);
}

// The checks run in order of priority and each one that acts returns, so a frame does at most one
// thing: pause, drop the focus, go back, move or press.
void MenuNavigator::Update() {
  const Gamepad* pad = Input::GetGamepad(0);
  auto padDown = [pad](Gamepad::Button b) { return pad && pad->GetButtonDown(b); };

  bool escape = KeyDown(KeyCode::Escape);
  if (pause && (escape || padDown(Gamepad::Button::Start))) {
    // Back closes the pause panel too; it opens it only while nothing else is up.
    if (pause->isPaused || !NavigationAllowed()) {
      pause->TogglePause();
      return;
    }
  }
  if (!NavigationAllowed()) {
    // Gives the button its normal scale back once no panel is shown, and makes the next panel
    // start from the first-button choice in Move.
    if (focused_) Focus(nullptr);
    return;
  }
  if (escape || padDown(Gamepad::Button::East)) {
    if (Usable(backButton.get())) backButton->Press();
    return;
  }
  int dx = 0, dy = 0;
  if (KeyDown(KeyCode::UpArrow, KeyCode::W) || padDown(Gamepad::Button::DpadUp)) dy = 1;
  else if (KeyDown(KeyCode::DownArrow, KeyCode::S) || padDown(Gamepad::Button::DpadDown)) dy = -1;
  else if (KeyDown(KeyCode::LeftArrow, KeyCode::A) || padDown(Gamepad::Button::DpadLeft)) dx = -1;
  else if (KeyDown(KeyCode::RightArrow, KeyCode::D) || padDown(Gamepad::Button::DpadRight)) dx = 1;
  if (pad) {
    // The stick moves one step per push: it must come back to the middle before the next.
    float sx = pad->GetAxis(Gamepad::Axis::LeftX), sy = pad->GetAxis(Gamepad::Axis::LeftY);
    int px = sx > 0.6f ? 1 : sx < -0.6f ? -1 : 0;
    int py = sy > 0.6f ? 1 : sy < -0.6f ? -1 : 0;
    // The stick moves along one axis only, the stronger one: at x 0.9 and y 0.7 it goes right. On
    // a tie the vertical wins.
    if (std::fabs(sx) > std::fabs(sy)) py = 0; else px = 0;
    // Packs the direction into one number, with 0 kept for the middle: down is 2, left 4, right 6
    // and up 8.
    int latch = (px || py) ? 1 + 3 * (py + 1) + (px + 1) : 0;
    if (latch && latch != stickLatch_ && !dx && !dy) dx = px, dy = py;
    // Stored even when a key or the d-pad supplied this frame's step; otherwise a stick still held
    // over would add a step of its own in the next frame.
    stickLatch_ = latch;
  }
  if (dx || dy) {
    Move(dx, dy);
    return;
  }
  if (KeyDown(KeyCode::Return, KeyCode::KeypadEnter) || KeyDown(KeyCode::Space) ||
      padDown(Gamepad::Button::South)) {
    // Checked again because the focused button may have been hidden or disabled since it took the
    // focus.
    if (Usable(focused_.get())) focused_->Press();
  }
}

// Without this the button would keep its enlarged scale while the navigator is off, and a later
// focus would take that as the base.
void MenuNavigator::OnDisable() { Focus(nullptr); }

}  // namespace dj
