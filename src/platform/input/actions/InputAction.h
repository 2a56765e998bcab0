// InputAction: a named control of the game ("Throttle", "Look Back") fed by bindings,
// evaluated once a frame in the input step. Callbacks:
//   axis kinds and 2D:   started + performed when the value leaves zero, performed on
//                        every change, canceled when it returns to zero;
//   button, press, press-and-hold: started + performed on press (value >= pressPoint),
//                        canceled on release (below 0.75 × pressPoint).
// Disabling the map (or the set), or the application losing focus, cancels an action in
// progress. Several bindings: the one of largest magnitude wins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/input/actions/InputBinding.h"

namespace dj {

class InputActionMap;

class InputAction {
 public:
  enum class Kind { Axis01, Axis, Button, Press, PressAndHold, Vector2 };
  enum class Phase { Disabled, Waiting, Started, Performed, Canceled };

  struct CallbackContext {
    const InputAction* action = nullptr;
    Phase phase = Phase::Waiting;
    Vector2 value;
    float ReadValue() const { return value.x; }
    Vector2 ReadVector2() const { return value; }
    bool ReadValueAsButton() const { return phase == Phase::Started || phase == Phase::Performed; }
  };
  using Callback = StaticEvent<const CallbackContext&>;

  InputAction(std::string name, Kind kind, InputActionMap* map);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  /// "Map/Action" (made once: the input step reads it every frame).
  const std::string& fullName() const { return fullName_; }
  Kind kind() const { return kind_; }
  InputActionMap* actionMap() const { return map_; }
  /// Its map is enabled (the application may still be suspending input).
  bool enabled() const;
  Phase phase() const { return phase_; }

  /// Value this frame: axis kinds clamped to 0..1 or −1..1, buttons 0..1; 0 when disabled.
  float ReadValue() const { return value_.x; }
  /// 2D actions; 1D actions give (value, 0).
  Vector2 ReadVector2() const { return value_; }
  bool IsPressed() const { return pressed_; }
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;

  Callback started, performed, canceled;
  /// Press threshold of button kinds (0..1).
  float pressPoint = 0.5f;

  std::vector<InputBinding>& bindings() { return bindings_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  /// Adds a binding and resolves its controls (a bad path logs one error and reads 0).
  InputBinding& AddBinding(InputBinding binding);
  InputBinding& AddBinding(std::string path);
  /// The player's rebinding of binding `index` (`part` −1, or a composite part index).
  /// False when the index or part is out of range or the path does not parse.
  bool ApplyBindingOverride(int index, std::string path, int part = -1);
  void RemoveAllBindingOverrides();

 private:
  friend class InputActionMap;
  /// Evaluates the bindings and raises callbacks. `live`: map enabled and not suspended.
  void Update(int64_t frame, bool live);
  void Raise(Callback& event, Phase phase);

  std::string name_;
  std::string fullName_;
  Kind kind_;
  InputActionMap* map_;
  std::vector<InputBinding> bindings_;
  Phase phase_ = Phase::Disabled;
  Vector2 value_;
  bool pressed_ = false;
  int64_t pressedFrame_ = -1, releasedFrame_ = -1, frame_ = 0;
};

DJ_ENUM(InputAction::Kind, "axis01", "axis", "button", "press", "pressAndHold", "vector2");
DJ_ENUM(InputAction::Phase, "Disabled", "Waiting", "Started", "Performed", "Canceled");

}  // namespace dj
