// The Input facade: reads the state InputSystem keeps, plus text-input and rumble requests.
#include "platform/input/Input.h"

#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlInput.h"

namespace dj {

// Answers the game's input queries from the single InputSystem instance, without keeping device
// state here. Key and mouse button queries share the Held, Down and Up helpers, which compare
// stored frame stamps with the current frame number. Name-based queries first resolve the name and
// then take the same path as the KeyCode ones. Only text input, sensor switching, rumble and the
// touch device count reach past that state to SdlInput.
StaticEvent<> Input::devicesChanged;

namespace {
InputSystem& S() { return InputSystem::Get(); }
bool Held(const InputSystem::KeyState* s) { return s && s->held; }
// Compares a frame stamp instead of a flag, so the answer turns false by itself once the frame
// counter advances. A null state reads as false.
bool Down(const InputSystem::KeyState* s) { return s && s->downFrame == S().frame(); }
bool Up(const InputSystem::KeyState* s) { return s && s->upFrame == S().frame(); }

// Remembers the names already reported, so a query repeated every frame logs once per unknown
// name. The transparent comparator lets count search with a string_view without building a string.
KeyCode NamedKey(std::string_view name) {
  KeyCode k = KeyNames::FromName(name);
  if (k == KeyCode::None) {
    static std::set<std::string, std::less<>> reported;
    if (!reported.count(name)) {
      reported.emplace(name);
      Log::Error("Input", "Unknown key name '" + std::string(name) + "'");
    }
  }
  return k;
}
// Gives null for a button outside 0 to kMouseButtons - 1, which Held, Down and Up turn into false,
// so the public queries need no range check.
const InputSystem::KeyState* Mouse(int button) {
  return button >= 0 && button < InputSystem::kMouseButtons ? &S().mouseButtons[button] : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return Held(S().Key(key)); }
bool Input::GetKeyDown(KeyCode key) { return Down(S().Key(key)); }
bool Input::GetKeyUp(KeyCode key) { return Up(S().Key(key)); }
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }
bool Input::anyKey() { return S().anyKeyHeld(); }
bool Input::anyKeyDown() { return S().anyKeyDown(); }

bool Input::GetMouseButton(int button) { return Held(Mouse(button)); }
bool Input::GetMouseButtonDown(int button) { return Down(Mouse(button)); }
bool Input::GetMouseButtonUp(int button) { return Up(Mouse(button)); }
Vector2 Input::mousePosition() { return S().mousePosition; }
Vector2 Input::mouseDelta() { return S().mouseDelta; }
Vector2 Input::mouseScrollDelta() { return S().scrollDelta; }
bool Input::mousePresent() { return true; }

// Compares magnitudes but returns the signed value: stick -0.6 against keys 0.4 gives -0.6. On a
// tie the key value is used. Other names fall through to GetAxisRaw, so the mouse axes read the
// same in both methods.
float Input::GetAxis(std::string_view name) {
  InputSystem& s = S();
  // Keys are smoothed; a stick is already analogue. The larger of the two wins.
  if (name == "Horizontal") return std::abs(s.stickHorizontal) > std::abs(s.horizontal) ? s.stickHorizontal : s.horizontal;
  if (name == "Vertical") return std::abs(s.stickVertical) > std::abs(s.vertical) ? s.stickVertical : s.vertical;
  return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
  InputSystem& s = S();
  if (name == "Horizontal") return s.horizontalRaw;
  if (name == "Vertical") return s.verticalRaw;
  // A move of 25 pixels reads as 2.5, so mouse axes are not limited to -1..1.
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scrollDelta.y * 0.1f;
  static std::set<std::string, std::less<>> reported;
  if (!reported.count(name)) {
    reported.emplace(name);
    Log::Error("Input", "Unknown axis '" + std::string(name) + "'");
  }
  return 0;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// Returns a copy, unlike touches(), which exposes the live list. A bad index logs on every call.
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Log::Error("Input", "GetTouch(" + std::to_string(index) + ") with " + std::to_string(t.size()) + " touches");
    return {};
  }
  return t[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
// The second test makes simulated touches count as support on a machine with no touch device.
bool Input::touchSupported() { return SdlInput::TouchDeviceCount() > 0 || !S().touches.empty(); }

const std::string& Input::inputString() { return S().inputString; }
const std::vector<TextEdit>& Input::textEdits() { return S().textEdits; }
void Input::StartTextInput() { SdlInput::StartTextInput(); }
void Input::StopTextInput() { SdlInput::StopTextInput(); }

bool Input::accelerometerPresent() { return S().accelPresent; }
bool Input::gyroscopePresent() { return S().gyroPresent; }
void Input::SetAccelerometerEnabled(bool enabled) {
  InputSystem& s = S();
  // Enabling an absent sensor is stored as off, so accelerometerEnabled() tells whether the
  // request took effect.
  s.accelEnabled = enabled && s.accelPresent;
  // Simulated sensors have no hardware to switch, so SDL is left alone and only the flag changes.
  if (!s.sensorsSimulated) SdlInput::EnableSensor(SdlInput::Sensor::Accelerometer, s.accelEnabled);
}
bool Input::accelerometerEnabled() { return S().accelEnabled; }
// Also reads zero while input is suspended; the enabled flag stays as it was.
Vector3 Input::acceleration() { return S().accelEnabled && !S().suspended() ? S().acceleration : Vector3{}; }
void Input::SetGyroEnabled(bool enabled) {
  InputSystem& s = S();
  s.gyroEnabled = enabled && s.gyroPresent;
  if (!s.sensorsSimulated) SdlInput::EnableSensor(SdlInput::Sensor::Gyroscope, s.gyroEnabled);
}
bool Input::gyroEnabled() { return S().gyroEnabled; }
Vector3 Input::rotationRate() { return S().gyroEnabled && !S().suspended() ? S().rotationRate : Vector3{}; }

int Input::gamepadCount() { return static_cast<int>(S().gamepads.size()); }
// The pointer refers to an element of InputSystem's own list, so fetch it again rather than
// keeping it while devices may come and go.
const Gamepad* Input::GetGamepad(int index) {
  const auto& g = S().gamepads;
  return index >= 0 && index < static_cast<int>(g.size()) ? &g[index] : nullptr;
}
int Input::joystickCount() { return static_cast<int>(S().joysticks.size()); }
const Joystick* Input::GetJoystick(int index) {
  const auto& j = S().joysticks;
  return index >= 0 && index < static_cast<int>(j.size()) ? &j[index] : nullptr;
}
bool Input::RumbleGamepad(int index, float low, float high, float seconds) {
  const Gamepad* g = GetGamepad(index);
  // Rumble addresses the device by its id, not by the list index, which can shift. A missing pad
  // gives false before SDL is called.
  return g && SdlInput::Rumble(g->id, low, high, seconds);
}
bool Input::RumbleJoystick(int index, float low, float high, float seconds) {
  const Joystick* j = GetJoystick(index);
  return j && SdlInput::Rumble(j->id, low, high, seconds);
}

int64_t Input::frame() { return S().frame(); }

}  // namespace dj
