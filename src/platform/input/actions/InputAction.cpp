// Action evaluation and callbacks.
#include "platform/input/actions/InputAction.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/actions/InputActionMap.h"

namespace dj {

InputAction::InputAction(std::string name, Kind kind, InputActionMap* map)
    : name_(std::move(name)), kind_(kind), map_(map) {
  // Built from name_, since the name parameter has been moved from by now.
  fullName_ = map_ ? map_->name() + "/" + name_ : name_;
}

bool InputAction::enabled() const { return map_ && map_->enabled(); }

// frame_ is the frame of the last Update, so these answers hold until the next one.
bool InputAction::WasPressedThisFrame() const { return pressedFrame_ == frame_ && frame_ > 0; }
bool InputAction::WasReleasedThisFrame() const { return releasedFrame_ == frame_ && frame_ > 0; }

// A binding that fails to resolve is still stored, which keeps the indices of later bindings in
// step. The returned reference points into bindings_ and may be invalidated by the next addition.
InputBinding& InputAction::AddBinding(InputBinding binding) {
  std::string error;
  if (!binding.Resolve(&error)) Log::Error("Input", fullName() + ": " + error);
  bindings_.push_back(std::move(binding));
  return bindings_.back();
}

InputBinding& InputAction::AddBinding(std::string path) {
  InputBinding b;
  b.path = std::move(path);
  return AddBinding(std::move(b));
}

bool InputAction::ApplyBindingOverride(int index, std::string path, int part) {
  if (index < 0 || index >= static_cast<int>(bindings_.size())) return false;
  InputBinding& b = bindings_[index];
  // A composite has no single path to replace, so it needs a part index; a plain binding takes a
  // negative part.
  if (part >= b.partCount() || (part < 0 && b.composite != InputBinding::Composite::None)) return false;
  // An empty path skips the parse and clears the override. A path that doesn't parse is refused
  // here, before anything has changed.
  if (!path.empty()) {
    auto parsed = InputControl::Parse(path);
    if (!parsed) return false;
  }
  (part < 0 ? b.overridePath : b.partOverrides[part]) = std::move(path);
  b.Resolve(nullptr);
  return true;
}

void InputAction::RemoveAllBindingOverrides() {
  for (InputBinding& b : bindings_) {
    b.overridePath.clear();
    for (auto& p : b.partOverrides) p.clear();
    b.Resolve(nullptr);
  }
}

void InputAction::Raise(Callback& event, Phase phase) {
  CallbackContext ctx;
  ctx.action = this;
  ctx.phase = phase;
  ctx.value = value_;
  event.Raise(ctx);
}

// Computes the value first and then compares it with the stored state to decide which callbacks to
// raise. State and frame stamps are set before each Raise, so a handler that queries the action
// sees the new state.
void InputAction::Update(int64_t frame, bool live) {
  frame_ = frame;
  if (!live) {
    // The value is cleared before canceled is raised, so handlers receive 0.
    value_ = {};
    if (pressed_) releasedFrame_ = frame;
    pressed_ = false;
    if (phase_ == Phase::Started || phase_ == Phase::Performed) {
      phase_ = Phase::Canceled;
      Raise(canceled, Phase::Canceled);
    }
    // Under suspension alone the map is still enabled, and the action waits instead of becoming
    // Disabled.
    phase_ = enabled() ? Phase::Waiting : Phase::Disabled;
    return;
  }
  if (phase_ == Phase::Disabled || phase_ == Phase::Canceled) phase_ = Phase::Waiting;

  // The binding of largest magnitude wins; an injected value counts as one more binding.
  const bool twoD = kind_ == Kind::Vector2;
  Vector2 best;
  // Starting below zero lets a reading of 0 count as the first candidate. Ties keep the earlier
  // binding because the comparison is strict.
  float bestMag = -1;
  auto consider = [&](Vector2 v, bool vIs2D) {
    // A 2D control on a 1D action gives its length, so a stick at (-0.6, 0.8) reads as 1 and the
    // direction is lost.
    if (!twoD && vIs2D) v = {v.magnitude(), 0};
    if (!twoD) v.y = 0;
    float m = twoD ? v.sqrMagnitude() : std::abs(v.x);
    if (m > bestMag) {
      bestMag = m;
      best = v;
    }
  };
  for (const InputBinding& b : bindings_) {
    Vector2 v;
    if (b.Read(v)) consider(v, b.is2D());
  }
  const InputSystem& sys = InputSystem::Get();
  if (sys.hasInjectedActions()) {
    // The short name is looked up first, and the full name is tried when that finds nothing.
    if (const Vector2* v = sys.InjectedAction(name_)) consider(*v, twoD);
    else if (const Vector2* w = sys.InjectedAction(fullName())) consider(*w, twoD);
  }

  Vector2 previous = value_;
  switch (kind_) {
    case Kind::Axis01: value_ = {std::clamp(best.x, 0.0f, 1.0f), 0}; break;
    case Kind::Axis: value_ = {std::clamp(best.x, -1.0f, 1.0f), 0}; break;
    case Kind::Vector2: value_ = best; break;
    case Kind::Button: case Kind::Press: case Kind::PressAndHold:
      // Button kinds ignore the sign: an axis at -0.7 counts as 0.7.
      value_ = {std::clamp(std::abs(best.x), 0.0f, 1.0f), 0};
      break;
  }

  if (kind_ == Kind::Axis01 || kind_ == Kind::Axis || kind_ == Kind::Vector2) {
    bool actuated = value_ != Vector2{};
    if (actuated && !pressed_) {
      pressed_ = true;
      pressedFrame_ = frame;
      phase_ = Phase::Started;
      Raise(started, Phase::Started);
      phase_ = Phase::Performed;
      Raise(performed, Phase::Performed);
    } else if (actuated && value_ != previous) {
      Raise(performed, Phase::Performed);
    } else if (!actuated && pressed_) {
      pressed_ = false;
      releasedFrame_ = frame;
      phase_ = Phase::Canceled;
      Raise(canceled, Phase::Canceled);
      phase_ = Phase::Waiting;
    }
    return;
  }

  float m = value_.x;
  if (!pressed_ && m >= pressPoint && m > 0) {
    pressed_ = true;
    pressedFrame_ = frame;
    phase_ = Phase::Started;
    Raise(started, Phase::Started);
    phase_ = Phase::Performed;
    Raise(performed, Phase::Performed);
  } else if (pressed_ && m < pressPoint * 0.75f) {
    pressed_ = false;
    releasedFrame_ = frame;
    phase_ = Phase::Canceled;
    Raise(canceled, Phase::Canceled);
    phase_ = Phase::Waiting;
  }
}

}  // namespace dj
