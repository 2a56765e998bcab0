// ZVK_InputManager: the single input manager of a scene. It owns the shared ZVK_Inputs
// record every controllable vehicle reads at its input stage, and the static command
// events (engine, lights, indicators, gears, neutral, trailer, camera, slow motion,
// record, replay, look back). Reading devices into the record is the input-routing
// layer's job; until it lands, the record is written by whoever drives the vehicle.
#pragma once

#include "platform/core/Event.h"
#include "vehicle/ZVK_Core.h"
#include "vehicle/ZVK_Inputs.h"
#include "vehicle/ZVK_Singleton.h"

namespace dj {

class ZVK_InputManager : public ZVK_Core, public ZVK_Singleton<ZVK_InputManager> {
  DJ_TYPE(ZVK_InputManager, ZVK_Core)
 public:
  /// The record vehicles read every frame.
  ZVK_Inputs inputs;
  bool gyroUsed = false;
  bool eventsSubscribed = false;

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
};

}  // namespace dj
