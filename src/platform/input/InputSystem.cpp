// The device state behind Input and the one queue real and injected events pass through.
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/actions/InputActionAsset.h"

namespace dj {

namespace {
/// Keys live in a flat table: scancode-based codes at 0..511, character codes at 512..1023.
int KeyIndex(KeyCode key) {
  // Zero and negative codes have no slot, so KeyCode::None gives -1.
  int32_t k = static_cast<int32_t>(key);
  if (k <= 0) return -1;
  // Bit 30 marks a scancode-based code and is masked off to get the slot. UpArrow is scancode 82
  // plus the bit and lands in slot 82, while A is character 97 and lands in slot 512 + 97 = 609,
  // so the two ranges can't collide.
  if (k & keycode_detail::kScancodeMask) {
    int32_t sc = k & ~keycode_detail::kScancodeMask;
    return sc < 512 ? sc : -1;
  }
  return k < 512 ? 512 + k : -1;
}
}  // namespace

InputSystem& InputSystem::Get() {
  static InputSystem* s = new InputSystem();  // lives for the run; components may read it late
  return *s;
}

InputSystem::InputSystem() { Reset(); }

// Down and up stamps return to -1 while frame_ returns to 0, so nothing reads as pressed or
// released in frame 0. The constructor runs this too.
void InputSystem::Reset() {
  frame_ = 0;
  queue_.clear();
  processing_.clear();
  keys_.fill(KeyState{});
  heldKeys_ = 0;
  anyKeyDownFrame_ = -1;
  for (KeyState& b : mouseButtons) b = KeyState{};
  mousePosition = {};
  mouseDelta = {};
  scrollDelta = {};
  touches.clear();
  touchExtra_.clear();
  inputString.clear();
  textEdits.clear();
  accelPresent = gyroPresent = false;
  accelEnabled = gyroEnabled = false;
  sensorsSimulated = false;
  acceleration = {};
  rotationRate = {};
  gamepads.clear();
  joysticks.clear();
  horizontal = vertical = horizontalRaw = verticalRaw = stickHorizontal = stickVertical = 0;
  injectedActions_.clear();
  focused_ = true;
  paused_ = false;
  // The flag lives in the action sets as well, so it is cleared together with focused_ and paused_
  // to keep suspended() and the sets in agreement.
  InputActionAsset::SetAllSuspended(false);
}

void InputSystem::Enqueue(InputEvent event) { queue_.push_back(std::move(event)); }

const InputSystem::KeyState* InputSystem::Key(KeyCode key) const {
  int i = KeyIndex(key);
  return i < 0 ? nullptr : &keys_[i];
}

void InputSystem::BeginFrame(float dt) {
  // The frame number moves on first because the deferred releases below stamp upFrame with it and
  // belong to the new frame.
  ++frame_;
  mouseDelta = {};
  scrollDelta = {};
  inputString.clear();
  textEdits.clear();

  // Releases deferred from the frame of their press, so a quick tap is held for one frame.
  for (KeyState& s : keys_)
    if (s.pendingUp) {
      s.pendingUp = false;
      s.held = false;
      s.upFrame = frame_;
      // heldKeys_ counts keyboard keys alone. The mouse loop below leaves it untouched, so a mouse
      // button doesn't make anyKeyHeld() true.
      --heldKeys_;
    }
  for (KeyState& b : mouseButtons)
    if (b.pendingUp) {
      b.pendingUp = false;
      b.held = false;
      b.upFrame = frame_;
    }

  // Touches: retire the ones reported as ended; apply deferred ends; the rest are stationary.
  for (size_t i = 0; i < touches.size();) {
    // An ended touch stays in the list for the rest of its frame so readers can see the final
    // phase, and goes at the start of the next one.
    if (touches[i].phase == Touch::Phase::Ended || touches[i].phase == Touch::Phase::Canceled) {
      touches.erase(touches.begin() + static_cast<long>(i));
      // touches and touchExtra_ are parallel by index and must be erased together. The index isn't
      // advanced afterwards because the next touch has moved into this slot.
      touchExtra_.erase(touchExtra_.begin() + static_cast<long>(i));
      continue;
    }
    Touch& t = touches[i];
    TouchExtra& x = touchExtra_[i];
    t.deltaPosition = {};
    if (x.pendingEnd || x.pendingCancel) {
      // The movement made between the last reported position and the lift is delivered with the
      // final phase. A touch last seen at x 100 and lifted at 130 reports a delta of 30.
      t.deltaPosition = x.pendingPosition - t.position;
      t.position = x.pendingPosition;
      t.phase = x.pendingEnd ? Touch::Phase::Ended : Touch::Phase::Canceled;
      x.pendingEnd = x.pendingCancel = false;
    } else {
      t.phase = Touch::Phase::Stationary;
      // Time adds up while the finger rests; a TouchMoved event handled later in the frame sets it
      // back to 0.
      t.deltaTime += dt;
    }
    ++i;
  }
}

void InputSystem::ProcessQueue(Engine* engine) {
  // Handlers may queue more input (an injector reacting to focus); that waits for the next frame.
  processing_.swap(queue_);
  for (const InputEvent& e : processing_) Handle(e, engine);
  // The emptied buffer becomes queue_ at the next swap, so handled events left here would be
  // handled again.
  processing_.clear();
}

// Turns down and up reports into a held state plus frame stamps, for keys and mouse buttons alike.
// Repeated reports of the same state change nothing, so downFrame keeps the frame of the real
// press.
void InputSystem::SetButton(KeyState& s, bool down) {
  if (down) {
    if (s.pendingUp) {  // down, up and down again in one frame: still held
      s.pendingUp = false;
      return;
    }
    if (s.held) return;
    s.held = true;
    s.downFrame = frame_;
  } else {
    if (!s.held || s.pendingUp) return;
    // A press and release in one frame: the release waits for the next frame (BeginFrame),
    // so every reader sees the key held once.
    if (s.downFrame == frame_) {
      s.pendingUp = true;
      return;
    }
    s.held = false;
    s.upFrame = frame_;
  }
}

// heldKeys_ follows changes of held, not events. A release deferred by SetButton leaves held true
// and isn't counted here; BeginFrame lowers the count when it applies the release.
void InputSystem::SetKey(KeyCode key, bool down, bool repeat) {
  int i = KeyIndex(key);
  if (i < 0) return;
  KeyState& s = keys_[i];
  bool wasHeld = s.held;
  if (down && !repeat && !wasHeld) anyKeyDownFrame_ = frame_;
  SetButton(s, down);
  if (down && !wasHeld) ++heldKeys_;
  else if (!down && wasHeld && !s.held) --heldKeys_;
}

// Searches by the device's id, not by fingerId. The pointer and index hold until touches next
// grows or shrinks.
Touch* InputSystem::FindTouch(int64_t id, size_t* index) {
  for (size_t i = 0; i < touches.size(); ++i)
    if (touchExtra_[i].deviceId == id) {
      if (index) *index = i;
      return &touches[i];
    }
  return nullptr;
}

// Lets go of everything when input becomes suspended. Keys and buttons go up at once, even those
// pressed in this frame, so pendingUp is cleared too and BeginFrame can't lower heldKeys_ a second
// time.
void InputSystem::ReleaseEverything() {
  for (KeyState& s : keys_)
    if (s.held) {
      s.held = false;
      s.pendingUp = false;
      s.upFrame = frame_;
    }
  heldKeys_ = 0;
  for (KeyState& b : mouseButtons)
    if (b.held) {
      b.held = false;
      b.pendingUp = false;
      b.upFrame = frame_;
    }
  for (size_t i = 0; i < touches.size(); ++i) {
    Touch& t = touches[i];
    if (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled) continue;
    // A touch that began in this frame keeps its Began phase for readers, and its cancel is
    // applied by the next BeginFrame.
    if (t.phase == Touch::Phase::Began) {
      touchExtra_[i].pendingCancel = true;
      touchExtra_[i].pendingPosition = t.position;
    } else {
      t.phase = Touch::Phase::Canceled;
    }
  }
}

// Both flags are stored before the engine is told, so code it calls sees the new state. Releasing
// input and suspending the action sets depend on the combined state: losing focus and then pausing
// suspends once, and input resumes when both have been undone.
void InputSystem::SetFocusPause(bool focused, bool paused, Engine* engine, bool focusChanged) {
  bool wasSuspended = suspended();
  bool focusDiffers = focused != focused_;
  bool pauseDiffers = paused != paused_;
  focused_ = focused;
  paused_ = paused;
  if (engine) {
    if (focusChanged && focusDiffers) engine->SetFocus(focused);
    if (!focusChanged && pauseDiffers) engine->SetPaused(paused);
  }
  if (suspended() && !wasSuspended) ReleaseEverything();
  if (suspended() != wasSuspended) InputActionAsset::SetAllSuspended(suspended());
}

const Vector2* InputSystem::InjectedAction(std::string_view name) const {
  for (const auto& [n, v] : injectedActions_)
    if (n == name) return &v;
  return nullptr;
}

void InputSystem::Handle(const InputEvent& e, Engine* engine) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown: {
      SetKey(e.key, true, e.repeat);
      TextEdit edit;
      edit.kind = TextEdit::Kind::Key;
      edit.key = e.key;
      auto held = [&](KeyCode k) { const KeyState* s = Key(k); return s && s->held; };
      // SetKey has already run, so pressing Shift itself records an edit with shift set.
      // Auto-repeats add an edit as well, although they don't count as a new press.
      edit.shift = held(KeyCode::LeftShift) || held(KeyCode::RightShift);
      edit.control = held(KeyCode::LeftControl) || held(KeyCode::RightControl);
      textEdits.push_back(std::move(edit));
      break;
    }
    case T::KeyUp:
      SetKey(e.key, false, false);
      break;
    case T::Text: {
      if (e.text.empty()) break;
      inputString += e.text;
      TextEdit edit;
      edit.kind = TextEdit::Kind::Text;
      edit.text = e.text;
      textEdits.push_back(std::move(edit));
      break;
    }
    case T::PointerMove:
      // Deltas add up over the frame's events: moves from x 10 to 15 and then to 12 give 5 - 3 =
      // 2. The difference must be taken before mousePosition is overwritten.
      mouseDelta += e.hasDelta ? e.delta : e.position - mousePosition;
      if (e.button != -1) mousePosition = e.position;  // -1: relative motion only
      break;
    case T::PointerButton:
      mouseDelta += e.position - mousePosition;
      mousePosition = e.position;
      // A button number outside 0..4 has no state to change, but the pointer position it came with
      // has been applied above.
      if (e.button >= 0 && e.button < kMouseButtons) SetButton(mouseButtons[e.button], e.down);
      break;
    case T::Scroll:
      scrollDelta += e.delta;
      break;
    case T::TouchBegan: {
      // A finger that lands while input is suspended isn't recorded, so its later moves and end
      // find no touch and are dropped.
      if (suspended()) break;
      if (Touch* t = FindTouch(e.touchId)) {  // a repeated begin: treat as a move
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        break;
      }
      // Takes the lowest free finger id: with 0 and 2 in use the new touch gets 1. The break
      // leaves the loop before id is incremented.
      int id = 0;
      for (bool used = true; used; ++id) {
        used = false;
        for (const Touch& t : touches) used = used || t.fingerId == id;
        if (!used) break;
      }
      Touch t;
      t.fingerId = id;
      t.position = t.pressPosition = e.position;
      t.phase = Touch::Phase::Began;
      touches.push_back(t);
      TouchExtra x;
      x.deviceId = e.touchId;
      touchExtra_.push_back(x);
      break;
    }
    case T::TouchMoved: {
      size_t i = 0;
      Touch* t = FindTouch(e.touchId, &i);
      if (!t || t->phase == Touch::Phase::Ended || t->phase == Touch::Phase::Canceled) break;
      // The finger has already lifted in the frame it began, and a late move must not shift the
      // position readers see with Began.
      if (touchExtra_[i].pendingEnd || touchExtra_[i].pendingCancel) break;
      if (e.position == t->position) break;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->deltaTime = 0;
      // Moves in the first frame change the position and delta but keep Began, which would
      // otherwise be lost to readers.
      if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
      break;
    }
    case T::TouchEnded:
    case T::TouchCanceled: {
      size_t i = 0;
      Touch* t = FindTouch(e.touchId, &i);
      if (!t || t->phase == Touch::Phase::Ended || t->phase == Touch::Phase::Canceled) break;
      bool cancel = e.type == T::TouchCanceled;
      // A cancel keeps the last known position and ignores the one in the event.
      Vector2 pos = cancel ? t->position : e.position;
      if (t->phase == Touch::Phase::Began) {
        touchExtra_[i].pendingEnd = !cancel;
        touchExtra_[i].pendingCancel = cancel;
        touchExtra_[i].pendingPosition = pos;
      } else {
        t->deltaPosition += pos - t->position;
        t->position = pos;
        t->phase = cancel ? Touch::Phase::Canceled : Touch::Phase::Ended;
      }
      break;
    }
    case T::Focus:
      SetFocusPause(e.down, paused_, engine, true);
      break;
    case T::Pause:
      SetFocusPause(focused_, e.down, engine, false);
      break;
    case T::Resize:
      if (e.width > 0 && e.height > 0) Screen::SetSize(e.width, e.height);
      break;
    case T::Quit:
      if (engine) engine->Quit();
      break;
    case T::ActionValue: {
      auto it = std::find_if(injectedActions_.begin(), injectedActions_.end(),
                             [&](const auto& p) { return p.first == e.text; });
      Vector2 v{e.value.x, e.value.y};
      // A zero value removes the entry, so the action is read from its bindings alone again and
      // hasInjectedActions() can return to false.
      if (v == Vector2{}) {
        if (it != injectedActions_.end()) injectedActions_.erase(it);
      } else if (it != injectedActions_.end()) {
        it->second = v;
      } else {
        injectedActions_.emplace_back(e.text, v);
      }
      break;
    }
    case T::Acceleration:
      acceleration = e.value;
      break;
    case T::RotationRate:
      rotationRate = e.value;
      break;
    case T::SensorPresence:
      sensorsSimulated = true;
      accelPresent = e.down;
      // This event carries two flags: down says whether there is an accelerometer, repeat whether
      // there is a gyroscope.
      gyroPresent = e.repeat;
      break;
  }
}

void InputSystem::UpdateAxes(float dt) {
  auto held = [&](KeyCode k) { const KeyState* s = Key(k); return s && s->held && !suspended(); };
  // Opposite keys cancel to 0, and holding both keys of one direction still gives 1.
  float keyH = float(held(KeyCode::RightArrow) || held(KeyCode::D)) - float(held(KeyCode::LeftArrow) || held(KeyCode::A));
  float keyV = float(held(KeyCode::UpArrow) || held(KeyCode::W)) - float(held(KeyCode::DownArrow) || held(KeyCode::S));
  // Keys ramp at 3 units/s towards the target and back to rest, snapping through zero.
  constexpr float kSensitivity = 3, kGravity = 3;
  auto smooth = [&](float& v, float target) {
    if (target != 0) {
      // With v at -0.6, target 1 and dt 0.02, v snaps to 0 and then moves by 3 * 0.02 to 0.06. The
      // min and max stop it from passing the target.
      if (v * target < 0) v = 0;
      float step = kSensitivity * dt;
      v = target > v ? std::min(target, v + step) : std::max(target, v - step);
    } else {
      float step = kGravity * dt;
      v = v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
    }
  };
  smooth(horizontal, keyH);
  smooth(vertical, keyV);
  Vector2 stick = gamepads.empty() || suspended() ? Vector2{} : gamepads.front().leftStick();
  stickHorizontal = stick.x;
  stickVertical = stick.y;
  // The stronger of stick and keys wins, and the keys win a tie: a stick at 0.4 against a held key
  // gives 1 or -1.
  horizontalRaw = std::abs(stick.x) > std::abs(keyH) ? stick.x : keyH;
  verticalRaw = std::abs(stick.y) > std::abs(keyV) ? stick.y : keyV;
}

}  // namespace dj
