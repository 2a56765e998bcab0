// SDL2 input backend: event translation, device hot-plug, controller and sensor polling.
#include "platform/input/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace dj {

namespace {

// One opened device. The id is SDL's instance id, which stays the same while the device is
// connected and links this entry to the Gamepad or Joystick with the same id in InputSystem. An
// entry in Backend::devices has exactly one of the two handles set.
struct Device {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;  // set for devices with a controller mapping
  SDL_Joystick* joystick = nullptr;          // set for raw joysticks
};

struct Backend {
  uint32_t started = 0;  // subsystem flags Init started
  std::vector<Device> devices;
  // Device indices found by FindSensors, −1 when there is no such sensor. The handles below are
  // non-null only while EnableSensor has the sensor open.
  int accelIndex = -1, gyroIndex = -1;
  SDL_Sensor* accel = nullptr;
  SDL_Sensor* gyro = nullptr;
};

// Created on first use and never destroyed, so static teardown at exit cannot remove it under a
// late caller.
Backend& B() {
  static Backend* b = new Backend();
  return *b;
}

// The raw range is lopsided: −32768 / 32767 is slightly below −1, so the clamp brings it back to
// exactly −1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

void Enqueue(InputEvent e) { InputSystem::Get().Enqueue(std::move(e)); }

/// Window points to drawable pixels, and the pixel height used to flip y.
void WindowScale(uint32_t windowId, float& sx, float& sy, float& heightPx) {
  // These defaults stay in force when the event names no window, the window is gone or a size is
  // zero: no scaling, and the screen's height for the flip.
  sx = sy = 1;
  heightPx = static_cast<float>(Screen::height());
  SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!w) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowSizeInPixels(w, &pw, &ph);
  // For a window of 800x600 points with 1600x1200 pixels both scales are 2 and heightPx is 1200. A
  // mouse y of 100 points from the top then becomes 1200 − 200 = 1000 pixels from the bottom.
  if (ww > 0 && wh > 0 && pw > 0 && ph > 0) {
    sx = static_cast<float>(pw) / ww;
    sy = static_cast<float>(ph) / wh;
    heightPx = static_cast<float>(ph);
  }
}

int MouseButtonIndex(uint8_t sdlButton) {
  // SDL numbers the middle button before the right one; here right is 1 and middle is 2. Any other
  // button gives −1, which HandleEvent drops.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

void OpenDevice(int deviceIndex) {
  Backend& b = B();
  // The device index can shift as devices come and go, so the instance id is what gets stored.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A device reported twice must not be opened or listed a second time.
  for (const Device& d : b.devices)
    if (d.id == id) return;
  Device d;
  d.id = id;
  // A device with a controller mapping becomes a Gamepad with a fixed layout; any other becomes a
  // Joystick with numbered axes, buttons and hats. It is never listed as both.
  if (SDL_IsGameController(deviceIndex)) {
    d.controller = SDL_GameControllerOpen(deviceIndex);
    // A failed open returns before any list is touched, so no entry is left without a handle.
    if (!d.controller) {
      Log::Warning("Input", std::string("Cannot open game controller: ") + SDL_GetError());
      return;
    }
    Gamepad g;
    g.id = id;
    const char* n = SDL_GameControllerName(d.controller);
    g.name = n ? n : "Game controller";
    InputSystem::Get().gamepads.push_back(std::move(g));
  } else {
    d.joystick = SDL_JoystickOpen(deviceIndex);
    if (!d.joystick) {
      Log::Warning("Input", std::string("Cannot open joystick: ") + SDL_GetError());
      return;
    }
    Joystick j;
    j.id = id;
    const char* n = SDL_JoystickName(d.joystick);
    j.name = n ? n : "Joystick";
    // The counts are capped here because PollDevices loops up to them; axes, buttons and hats
    // beyond the caps are ignored.
    j.axisCount = std::min(SDL_JoystickNumAxes(d.joystick), Joystick::kMaxAxes);
    j.buttonCount = std::min(SDL_JoystickNumButtons(d.joystick), Joystick::kMaxButtons);
    j.hatCount = std::min(SDL_JoystickNumHats(d.joystick), Joystick::kMaxHats);
    InputSystem::Get().joysticks.push_back(std::move(j));
  }
  b.devices.push_back(d);
  Log::Info("Input", "Connected " + std::string(d.controller ? "game controller" : "joystick") + " '" +
                         (d.controller ? InputSystem::Get().gamepads.back().name : InputSystem::Get().joysticks.back().name) + "'");
  // Raised after both lists are updated, so listeners already find the new device.
  Input::devicesChanged.Raise();
}

void CloseDevice(SDL_JoystickID id) {
  Backend& b = B();
  auto it = std::find_if(b.devices.begin(), b.devices.end(), [&](const Device& d) { return d.id == id; });
  // An id that was never opened, or is closed already, ends here without a log line or an event.
  if (it == b.devices.end()) return;
  // The handles are closed through the iterator, so this must happen before the erase invalidates
  // it.
  if (it->controller) SDL_GameControllerClose(it->controller);
  if (it->joystick) SDL_JoystickClose(it->joystick);
  b.devices.erase(it);
  InputSystem& s = InputSystem::Get();
  // The id is removed from both lists without asking which kind it was; the list that does not
  // hold it is left unchanged.
  std::erase_if(s.gamepads, [&](const Gamepad& g) { return g.id == id; });
  std::erase_if(s.joysticks, [&](const Joystick& j) { return j.id == id; });
  Log::Info("Input", "Disconnected a controller");
  Input::devicesChanged.Raise();
}

void FindSensors() {
  Backend& b = B();
  b.accelIndex = b.gyroIndex = -1;
  // Reads the started flags, so Init calls this only after it has tried the sensor subsystem.
  if (!(b.started & SDL_INIT_SENSOR)) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    SDL_SensorType t = SDL_SensorGetDeviceType(i);
    // The first sensor of each type wins; further ones are ignored.
    if (t == SDL_SENSOR_ACCEL && b.accelIndex < 0) b.accelIndex = i;
    if (t == SDL_SENSOR_GYRO && b.gyroIndex < 0) b.gyroIndex = i;
  }
  InputSystem& s = InputSystem::Get();
  // While sensors are simulated, the presence flags belong to the simulation and are left alone.
  if (!s.sensorsSimulated) {
    s.accelPresent = b.accelIndex >= 0;
    s.gyroPresent = b.gyroIndex >= 0;
  }
}

}  // namespace

bool SdlInput::Init() {
  Backend& b = B();
  // A repeated call succeeds without starting the subsystems again.
  if (b.started) return true;
  // Lets joystick input arrive while the window has no focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Events are the only subsystem Init insists on. Each one in the loop below may fail by itself,
  // which costs just that kind of device.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Log::Warning("Input", std::string("SDL events unavailable, devices disabled: ") + SDL_GetError());
    return false;
  }
  b.started = SDL_INIT_EVENTS;
  for (uint32_t flag : {uint32_t(SDL_INIT_JOYSTICK), uint32_t(SDL_INIT_GAMECONTROLLER), uint32_t(SDL_INIT_HAPTIC),
                        uint32_t(SDL_INIT_SENSOR)}) {
    // Only subsystems that really started are recorded, so Shutdown quits exactly those.
    if (SDL_InitSubSystem(flag) == 0) b.started |= flag;
    else Log::Info("Input", std::string("SDL subsystem unavailable: ") + SDL_GetError());
  }
  FindSensors();
  return true;
}

void SdlInput::Shutdown() {
  Backend& b = B();
  if (!b.started) return;
  while (!b.devices.empty()) CloseDevice(b.devices.back().id);
  // Sensors, like the devices above, are closed while their subsystem is still running.
  if (b.accel) SDL_SensorClose(b.accel);
  if (b.gyro) SDL_SensorClose(b.gyro);
  b.accel = b.gyro = nullptr;
  // Reverse order of Init, with events last because the others were started on top of them. SDL
  // counts subsystem starts, so a subsystem also started elsewhere keeps running.
  for (uint32_t flag : {uint32_t(SDL_INIT_SENSOR), uint32_t(SDL_INIT_HAPTIC), uint32_t(SDL_INIT_GAMECONTROLLER),
                        uint32_t(SDL_INIT_JOYSTICK), uint32_t(SDL_INIT_EVENTS)})
    if (b.started & flag) SDL_QuitSubSystem(flag);
  b.started = 0;
}

bool SdlInput::initialised() { return B().started != 0; }

void SdlInput::Pump() {
  if (!B().started) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// `never` wins over `always`. With neither set, events are pumped here only while SDL video is not
// running, since SDL_PollEvent takes events off a queue shared by the whole process.
bool SdlInput::ShouldPump(bool always, bool never) {
  if (never) return false;
  return always || SDL_WasInit(SDL_INIT_VIDEO) == 0;
}

// Turns one SDL event into at most one queued InputEvent. Connecting and disconnecting bypass the
// queue and change the device lists at once; controller, joystick and sensor values are not read
// here but in PollDevices.
void SdlInput::HandleEvent(const SDL_Event& ev) {
  using T = InputEvent::Type;
  InputEvent e;
  switch (ev.type) {
    case SDL_QUIT:
      e.type = T::Quit;
      Enqueue(std::move(e));
      break;
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      e.type = T::Pause;
      // For a pause event, down means entering the background and up means coming back.
      e.down = ev.type == SDL_APP_DIDENTERBACKGROUND;
      Enqueue(std::move(e));
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        e.type = T::Focus;
        e.down = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        Enqueue(std::move(e));
      } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        e.type = T::Resize;
        e.width = ev.window.data1;
        e.height = ev.window.data2;
        // The event's own size is in window points; it is replaced by the pixel size whenever the
        // window can still be found.
        if (SDL_Window* w = SDL_GetWindowFromID(ev.window.windowID)) SDL_GetWindowSizeInPixels(w, &e.width, &e.height);
        Enqueue(std::move(e));
      } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
        e.type = T::Quit;
        Enqueue(std::move(e));
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      // The cast relies on KeyCode using SDL's keycode values. These follow the keyboard layout,
      // not the physical position of the key.
      e.key = static_cast<KeyCode>(ev.key.keysym.sym);
      e.repeat = ev.key.repeat != 0;
      Enqueue(std::move(e));
      break;
    case SDL_TEXTINPUT:
      e.type = T::Text;
      e.text = ev.text.text;
      Enqueue(std::move(e));
      break;
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
      float sx, sy, h;
      WindowScale(ev.motion.windowID, sx, sy, h);
      e.type = T::PointerMove;
      e.position = {ev.motion.x * sx, h - ev.motion.y * sy};
      e.hasDelta = true;
      // A movement is only scaled and its y negated; the window height plays no part in a
      // difference.
      e.delta = {ev.motion.xrel * sx, -ev.motion.yrel * sy};
      Enqueue(std::move(e));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A click that SDL makes up from a touch is dropped, since the finger events below already
      // report it.
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      int button = MouseButtonIndex(ev.button.button);
      if (button < 0) break;
      float sx, sy, h;
      WindowScale(ev.button.windowID, sx, sy, h);
      e.type = T::PointerButton;
      e.button = button;
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      e.position = {ev.button.x * sx, h - ev.button.y * sy};
      Enqueue(std::move(e));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL marks wheels whose direction the system has reversed; the sign undoes that, so a
      // reported 1.5 becomes −1.5.
      float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      e.type = T::Scroll;
      e.delta = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
      Enqueue(std::move(e));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse pretending to be a finger
      e.type = ev.type == SDL_FINGERDOWN ? T::TouchBegan : ev.type == SDL_FINGERUP ? T::TouchEnded : T::TouchMoved;
      // Combines finger and touch device so that the same small finger id on two devices gives two
      // ids: finger 3 on device 1 becomes 2^32 + 3 = 4294967299.
      e.touchId = static_cast<int64_t>(ev.tfinger.fingerId) ^ (static_cast<int64_t>(ev.tfinger.touchId) << 32);
      float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
      // Finger positions run from 0 to 1 with y from the top, so y 0.25 on a screen 1200 pixels
      // high is 900 from the bottom.
      e.position = {ev.tfinger.x * w, (1.0f - ev.tfinger.y) * h};
      Enqueue(std::move(e));
      break;
    }
    case SDL_JOYDEVICEADDED:
      // For an added device `which` is a device index, but for a removed one it is the instance
      // id, as OpenDevice and CloseDevice expect.
      OpenDevice(ev.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      CloseDevice(ev.jdevice.which);
      break;
    case SDL_SENSORUPDATE:
      break;  // read by PollDevices
    default:
      break;
  }
}

// Reads the current state of every open device into InputSystem. Presses and releases are found by
// comparing with the previous call, so it should run once per frame: a second call would clear the
// masks of the first.
void SdlInput::PollDevices() {
  Backend& b = B();
  if (!b.started) return;
  InputSystem& s = InputSystem::Get();
  for (const Device& d : b.devices) {
    if (d.controller) {
      // Matched by id, because gamepads and joysticks sit in separate lists and positions in
      // `devices` do not carry over.
      auto it = std::find_if(s.gamepads.begin(), s.gamepads.end(), [&](const Gamepad& g) { return g.id == d.id; });
      if (it == s.gamepads.end()) continue;
      Gamepad& g = *it;
      auto axis = [&](SDL_GameControllerAxis a) { return AxisValue(SDL_GameControllerGetAxis(d.controller, a)); };
      g.axes[0] = axis(SDL_CONTROLLER_AXIS_LEFTX);
      g.axes[1] = -axis(SDL_CONTROLLER_AXIS_LEFTY);  // up is positive in the game
      g.axes[2] = axis(SDL_CONTROLLER_AXIS_RIGHTX);
      g.axes[3] = -axis(SDL_CONTROLLER_AXIS_RIGHTY);
      // Triggers rest at 0, so a stray negative reading is cut off.
      g.axes[4] = std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
      g.axes[5] = std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
      g.pressedThisFrame = g.releasedThisFrame = 0;
      for (int i = 0; i < Gamepad::kButtonCount; ++i) {
        bool now = SDL_GameControllerGetButton(d.controller, static_cast<SDL_GameControllerButton>(i)) != 0;
        // Bit i stands for button i: button 3 going down sets 1 << 3 = 8. The stored state is
        // overwritten only after both comparisons, which need the old value.
        if (now && !g.buttons[i]) g.pressedThisFrame |= 1u << i;
        if (!now && g.buttons[i]) g.releasedThisFrame |= 1u << i;
        g.buttons[i] = now;
      }
    } else if (d.joystick) {
      auto it = std::find_if(s.joysticks.begin(), s.joysticks.end(), [&](const Joystick& j) { return j.id == d.id; });
      if (it == s.joysticks.end()) continue;
      Joystick& j = *it;
      for (int i = 0; i < j.axisCount; ++i) j.axes[i] = AxisValue(SDL_JoystickGetAxis(d.joystick, i));
      j.pressedThisFrame = 0;
      for (int i = 0; i < j.buttonCount; ++i) {
        bool now = SDL_JoystickGetButton(d.joystick, i) != 0;
        if (now && !j.buttons[i]) j.pressedThisFrame |= 1u << i;
        j.buttons[i] = now;
      }
      for (int i = 0; i < j.hatCount; ++i) j.hats[i] = SDL_JoystickGetHat(d.joystick, i);
    }
  }
  // Simulated sensor values must not be overwritten by real hardware.
  if (!s.sensorsSimulated) {
    float data[3];
    // SDL reports acceleration in m/s²; the division turns it into multiples of gravity, so
    // 9.80665 becomes 1. If the sensor is closed or the read fails, the last value stays.
    if (b.accel && SDL_SensorGetData(b.accel, data, 3) == 0)
      s.acceleration = Vector3{data[0], data[1], data[2]} / SDL_STANDARD_GRAVITY;
    if (b.gyro && SDL_SensorGetData(b.gyro, data, 3) == 0) s.rotationRate = {data[0], data[1], data[2]};
  }
}

bool SdlInput::Rumble(int32_t instanceId, float low, float high, float seconds) {
  Backend& b = B();
  auto it = std::find_if(b.devices.begin(), b.devices.end(), [&](const Device& d) { return d.id == instanceId; });
  if (it == b.devices.end()) return false;
  // Strength is clamped to 0..1 and scaled to SDL's 16-bit range; 0.5 gives 32767 after
  // truncation.
  auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  // Seconds become whole milliseconds, so 0.25 gives 250; a negative duration counts as 0.
  Uint32 ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
  int r = it->controller ? SDL_GameControllerRumble(it->controller, motor(low), motor(high), ms)
                         : SDL_JoystickRumble(it->joystick, motor(low), motor(high), ms);
  // Also false when the device is connected but SDL cannot make it rumble.
  return r == 0;
}

void SdlInput::EnableSensor(Sensor sensor, bool enabled) {
  Backend& b = B();
  // A reference to the handle itself, so the code below opens and closes either sensor in place.
  // Repeating a request changes nothing, and a failed open leaves null, so a later call tries
  // again.
  SDL_Sensor*& slot = sensor == Sensor::Accelerometer ? b.accel : b.gyro;
  int index = sensor == Sensor::Accelerometer ? b.accelIndex : b.gyroIndex;
  if (enabled && !slot && index >= 0) slot = SDL_SensorOpen(index);
  if (!enabled && slot) {
    SDL_SensorClose(slot);
    slot = nullptr;
  }
}

int SdlInput::TouchDeviceCount() { return B().started ? SDL_GetNumTouchDevices() : 0; }

void SdlInput::StartTextInput() {
  // SDL's text input belongs to the video subsystem, so without video the request is ignored.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void SdlInput::StopTextInput() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace dj
