// SdlInput: the SDL2 backend of input. Starts SDL's event, joystick, controller, haptic
// and sensor subsystems (no video: the window belongs to the renderer), translates SDL
// events into InputEvents, keeps controllers and joysticks open across hot-plug and reads
// them once a frame. Works headless; every call is a no-op when SDL could not start.
#pragma once

#include <cstdint>

union SDL_Event;

namespace dj {

class SdlInput {
 public:
  enum class Sensor { Accelerometer, Gyroscope };

  /// Starts the subsystems. False (one warning line) when SDL's events cannot start;
  /// a missing haptic or sensor subsystem only costs rumble or tilt.
  static bool Init();
  /// Closes every device and stops the subsystems Init started.
  static void Shutdown();
  static bool initialised();

  /// Takes every pending SDL event (SDL_PollEvent) and translates it.
  static void Pump();
  /// Whether input should pump: forced either way, else only while SDL video is down
  /// (a window pumps its own events and forwards them).
  static bool ShouldPump(bool always, bool never);
  /// Translates one SDL event into the input queue and handles device hot-plug. For a
  /// window that pumps events itself (see InputModule::Pump).
  static void HandleEvent(const SDL_Event& event);
  /// Reads open controllers, joysticks and enabled sensors into InputSystem.
  static void PollDevices();

  /// Rumble on the device with that SDL instance id; motors 0..1.
  static bool Rumble(int32_t instanceId, float low, float high, float seconds);
  static void EnableSensor(Sensor sensor, bool enabled);
  static int TouchDeviceCount();
  static void StartTextInput();
  static void StopTextInput();
};

}  // namespace dj
