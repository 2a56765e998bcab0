// ZVK_InputManager: the single input manager of a scene. Every frame it fills the shared
// ZVK_Inputs record that controllable vehicles read at their input stage, either from the
// on-screen mobile controls (when the settings enable them) or from the input actions of
// the "ZVK_InputActions" set (keyboard, gamepad, racing wheel), and raises one static
// event per discrete command (engine, lights, indicators, gears, neutral, trailer, camera,
// slow motion, record, replay, look back).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Event.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/controls/ZVK_Inputs.h"
#include "vehicle/scene/ZVK_Singleton.h"

namespace dj {

class InputActionAsset;

class ZVK_InputManager : public ZVK_Core, public ZVK_Singleton<ZVK_InputManager> {
  DJ_TYPE(ZVK_InputManager, ZVK_Core)
 public:
  ZVK_InputManager();
  ~ZVK_InputManager() override;

  /// The record vehicles read every frame.
  ZVK_Inputs inputs;
  /// The "ZVK_InputActions" set with its maps Vehicle, Camera and Optional; null until the
  /// manager is enabled (or when loading it failed).
  std::unique_ptr<InputActionAsset> inputActions;
  /// The tilt sensor is switched on (managed by the mobile controls).
  bool gyroUsed = false;
  /// The action callbacks are registered.
  bool eventsSubscribed = false;
  std::recursive_mutex inputLock;

  // Command events (raised only when they have listeners).
  static inline StaticEvent<> OnStartStopEngine;
  static inline StaticEvent<> OnLowBeamHeadlights;
  static inline StaticEvent<> OnHighBeamHeadlights;
  static inline StaticEvent<> OnChangeCamera;
  static inline StaticEvent<> OnIndicatorLeft;
  static inline StaticEvent<> OnIndicatorRight;
  static inline StaticEvent<> OnIndicatorHazard;
  static inline StaticEvent<> OnInteriorlights;
  static inline StaticEvent<> OnGearShiftUp;
  static inline StaticEvent<> OnGearShiftDown;
  static inline StaticEvent<bool> OnNGear;
  static inline StaticEvent<bool> OnSlowMotion;
  static inline StaticEvent<> OnRecord;
  static inline StaticEvent<> OnReplay;
  static inline StaticEvent<bool> OnLookBack;
  static inline StaticEvent<> OnTrailerDetach;

  /// A second manager destroys its object at creation.
  void Awake() override;
  void OnEnable() override;
  /// Mobile record or device actions into `inputs`. Device values are read only in frames
  /// in which the input module evaluated the devices, so without one (tools, headless
  /// tests) the record stays as code writes it.
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  /// Loads (when needed) and enables the action set and registers the callbacks. False
  /// (with one logged error per distinct failure) when the set cannot be loaded.
  bool InitializeInputActions();

 private:
  void SubscribeActions();
  void UnsubscribeActions();
  bool live() const;

  int64_t lastInputFrame_ = -1;
  bool suspendedByApp_ = false;
  std::string lastFailure_;
};

}  // namespace dj
