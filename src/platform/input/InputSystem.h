// InputSystem: the process-wide device state behind Input, and the queue every input
// event passes through. Used by InputModule, the SDL backend and the action system;
// game code reads through Input instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Joystick.h"
#include "platform/input/Touch.h"

namespace dj {

class Engine;

class InputSystem {
 public:
  static InputSystem& Get();

  /// Forgets every state, device and queued event (a new InputModule, tests).
  void Reset();
  void Enqueue(InputEvent event);
  size_t queuedEvents() const { return queue_.size(); }

  /// Starts a frame: clears per-frame flags and deltas, retires ended touches.
  void BeginFrame(float unscaledDeltaTime);
  /// Handles every queued event in order. Focus, pause and quit go to `engine` when given.
  void ProcessQueue(Engine* engine);
  /// After devices were polled: legacy axes.
  void UpdateAxes(float unscaledDeltaTime);

  int64_t frame() const { return frame_; }

  // Keyboard.
  struct KeyState {
    bool held = false;
    bool pendingUp = false;  // released in the frame of its press: goes up next frame
    int64_t downFrame = -1, upFrame = -1;
  };
  /// Null for a code outside the tracked range.
  const KeyState* Key(KeyCode key) const;
  bool anyKeyHeld() const { return heldKeys_ > 0; }
  bool anyKeyDown() const { return anyKeyDownFrame_ == frame_; }

  // Mouse.
  static constexpr int kMouseButtons = 5;
  KeyState mouseButtons[kMouseButtons];
  Vector2 mousePosition;
  Vector2 mouseDelta;
  Vector2 scrollDelta;

  // Touches, in the order they began.
  std::vector<Touch> touches;

  // Text this frame.
  std::string inputString;
  std::vector<TextEdit> textEdits;

  // Sensors.
  bool accelPresent = false, gyroPresent = false;
  bool accelEnabled = false, gyroEnabled = false;
  bool sensorsSimulated = false;
  Vector3 acceleration, rotationRate;

  // Controllers (the SDL backend keeps these lists).
  std::vector<Gamepad> gamepads;
  std::vector<Joystick> joysticks;

  // Legacy axes.
  float horizontal = 0, vertical = 0;        // smoothed keyboard part
  float horizontalRaw = 0, verticalRaw = 0;  // keys and stick, unsmoothed
  float stickHorizontal = 0, stickVertical = 0;  // the first gamepad's left stick

  /// Injected action values, by the name they were injected under.
  const Vector2* InjectedAction(std::string_view name) const;
  bool hasInjectedActions() const { return !injectedActions_.empty(); }

  bool focused() const { return focused_; }
  bool paused() const { return paused_; }
  /// Input is suspended while the application is unfocused or paused.
  bool suspended() const { return !focused_ || paused_; }

 private:
  InputSystem();
  void Handle(const InputEvent& e, Engine* engine);
  void SetKey(KeyCode key, bool down, bool repeat);
  void SetButton(KeyState& s, bool down);
  void ReleaseEverything();
  void SetFocusPause(bool focused, bool paused, Engine* engine, bool focusChanged);
  Touch* FindTouch(int64_t id, size_t* index = nullptr);

  int64_t frame_ = 0;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> processing_;
  std::array<KeyState, 1024> keys_{};
  int heldKeys_ = 0;
  int64_t anyKeyDownFrame_ = -1;
  // Per touch: the device id, the deferred end of a touch that began and ended in one
  // frame (reported next frame so the Began is not lost).
  struct TouchExtra {
    int64_t deviceId = 0;
    bool pendingEnd = false;
    bool pendingCancel = false;
    Vector2 pendingPosition;
  };
  std::vector<TouchExtra> touchExtra_;
  std::vector<std::pair<std::string, Vector2>> injectedActions_;
  bool focused_ = true, paused_ = false;
};

}  // namespace dj
