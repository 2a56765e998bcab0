// ZVK_Telemetry: the developers' driving overlay, created by the scene manager when the
// settings' useTelemetry is on. Shows the active player vehicle's speed, engine speed,
// gear, clutch and pedals, each wheel's load, slips, surface and torques, which assists
// are acting, and the frame and physics times. F3 (toggleKey) or Toggle() shows and hides
// it; once shown it writes into buffers reserved at creation.
#pragma once

#include <chrono>
#include <string>

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Text;

class ZVK_Telemetry : public ZVK_Core {
  DJ_TYPE(ZVK_Telemetry, ZVK_Core)
 public:
  /// SDL key name that shows and hides the overlay.
  std::string toggleKey = "F3";
  bool visible = true;
  Ref<SceneObject> panel;  ///< shown while visible (built at creation when unset)
  Ref<Text> label;         ///< the figures (built at creation when unset)
  float frameMs = 0;       // state: real time between frames, smoothed
  float physicsMs = 0;     // state: time spent in this frame's physics steps
  int physicsSteps = 0;    // state: steps in the last frame

  void Toggle();
  /// Writes the figures of `vehicle` (or "No player vehicle") into the label now.
  void Refresh();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  using Clock = std::chrono::steady_clock;
  void Build();
  Clock::time_point lastFrame_{}, firstStep_{};
  bool haveFrame_ = false;
  int stepsThisFrame_ = 0;
};

}  // namespace dj
