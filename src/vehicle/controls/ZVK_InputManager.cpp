// ZVK_InputManager: input routing from the mobile controls or the input actions into the
// shared record, and the action callbacks that raise the command events.
#include "vehicle/controls/ZVK_InputManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/actions/InputAction.h"
#include "platform/input/actions/InputActionAsset.h"
#include "vehicle/controls/ZVK_MobileButtons.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Fills the shared input record from one of two sources, the mobile record or the device actions,
// and turns action callbacks into static command events. Enabling the manager loads and enables
// the action set and hooks up the callbacks; Update repeats that step whenever the set is absent
// or disabled, unless the application has suspended input. This work is done by the instance that
// holds the singleton claim. Disabling removes the callbacks and switches the set off but keeps it
// loaded, and destruction releases it.
DJ_REGISTER(ZVK_InputManager) {
  t.State("inputs", &ZVK_InputManager::inputs);
  t.State("gyroUsed", &ZVK_InputManager::gyroUsed);
  t.State("eventsSubscribed", &ZVK_InputManager::eventsSubscribed);
}

namespace {

constexpr const char* kActionSet = "ZVK_InputActions";

using Ctx = InputAction::CallbackContext;

// An action missing from the set reads as 0, so a set that lacks one binding leaves that input
// released and the others still work.
float Read(InputActionAsset& set, const char* name) {
  InputAction* a = set.FindAction(name);
  return a ? a->ReadValue() : 0.0f;
}

Vector2 Read2(InputActionAsset& set, const char* name) {
  InputAction* a = set.FindAction(name);
  return a ? a->ReadVector2() : Vector2{};
}

}  // namespace

ZVK_InputManager::ZVK_InputManager() = default;
ZVK_InputManager::~ZVK_InputManager() = default;

void ZVK_InputManager::Awake() {
  // The claim decides which manager survives. The loser destroys its whole object, and the
  // Existing() checks in OnEnable, Update and OnDisable keep it idle until it is gone.
  if (!Claim(this)) {
    Engine::Get().Destroy(gameObject());
    return;
  }
  inputs = ZVK_Inputs{};
  // Devices count as read from the next input step on.
  lastInputFrame_ = Input::frame();
}

void ZVK_InputManager::OnEnable() {
  if (Existing() != this) return;  // a second manager on its way out
  InitializeInputActions();
}

bool ZVK_InputManager::InitializeInputActions() {
  std::lock_guard<std::recursive_mutex> lock(inputLock);
  // A set that is already loaded is reused, so enabling the manager again after a disable does not
  // load it a second time.
  if (!inputActions) {
    auto loaded = InputActionAsset::LoadNamed(kActionSet);
    if (!loaded) {
      // Retried every frame; one line per distinct failure keeps the log readable.
      if (loaded.error() != lastFailure_) {
        lastFailure_ = loaded.error();
        Log::Error("ZVK", "ZVK: Failed to initialize InputActions: " + loaded.error());
      }
      return false;
    }
    inputActions = std::move(loaded.value());
  }
  lastFailure_.clear();
  inputActions->Enable();
  for (const char* map : {"Vehicle", "Camera", "Optional"})
    if (InputActionMap* m = inputActions->FindActionMap(map)) m->Enable();
  SubscribeActions();
  return true;
}

void ZVK_InputManager::SubscribeActions() {
  // Initialisation can run repeatedly on the same set. Without this guard each run would add the
  // callbacks again, and one press would raise its event several times.
  if (eventsSubscribed || !inputActions) return;
  eventsSubscribed = true;
  InputActionAsset& set = *inputActions;
  // A press raises started and performed together; one event per press.
  auto onPress = [&](const char* name, StaticEvent<>& event) {
    // The callback holds a reference to the event, which stays valid because the events are static
    // members. Passing this as the owner is what lets UnsubscribeActions remove the callbacks
    // later.
    if (InputAction* a = set.FindAction(name)) a->performed.Add([&event](const Ctx&) { event.Raise(); }, this);
  };
  // Held commands: true on the press, false on the release.
  auto onHold = [&](const char* name, StaticEvent<bool>& event) {
    if (InputAction* a = set.FindAction(name)) {
      a->performed.Add([&event](const Ctx&) { event.Raise(true); }, this);
      a->canceled.Add([&event](const Ctx&) { event.Raise(false); }, this);
    }
  };
  onPress("Start/Stop Engine", OnStartStopEngine);
  onPress("Low Beam Lights", OnLowBeamHeadlights);
  onPress("High Beam Lights", OnHighBeamHeadlights);
  onPress("Change Camera", OnChangeCamera);
  onPress("Indicator Left", OnIndicatorLeft);
  onPress("Indicator Right", OnIndicatorRight);
  onPress("Indicator Hazard", OnIndicatorHazard);
  onPress("Interior Lights", OnInteriorlights);
  onPress("Gear Shift Up", OnGearShiftUp);
  onPress("Gear Shift Down", OnGearShiftDown);
  onHold("N Gear", OnNGear);
  onHold("Slow Motion", OnSlowMotion);
  onPress("Record", OnRecord);
  onPress("Replay", OnReplay);
  onHold("Look Back", OnLookBack);
  onPress("Trailer Detach", OnTrailerDetach);
}

void ZVK_InputManager::UnsubscribeActions() {
  if (!eventsSubscribed) return;
  eventsSubscribed = false;
  if (!inputActions) return;
  for (const auto& map : inputActions->maps())
    for (const auto& action : map->actions()) {
      action->started.RemoveAll(this);
      action->performed.RemoveAll(this);
      action->canceled.RemoveAll(this);
    }
}

bool ZVK_InputManager::live() const { return inputActions && inputActions->enabled(); }

void ZVK_InputManager::Update() {
  if (Existing() != this) return;
  if (suspendedByApp_) return;
  if (!live()) {
    InitializeInputActions();
    return;
  }
  const int64_t inputFrame = Input::frame();
  // The step number is stored before the mobile branch as well, so leaving mobile control does not
  // make an old device step look new: with 41 stored and 41 seen again, the record is left as it
  // is.
  const bool devicesRead = inputFrame != lastInputFrame_;
  lastInputFrame_ = inputFrame;

  if (Settings()->mobileControllerEnabled) {
    const ZVK_Inputs& m = ZVK_MobileButtons::mobileInputs;
    // Only these five values come from the mobile record; clutch, gear, orbit and scroll keep
    // whatever they last held.
    inputs.throttleInput = m.throttleInput;
    inputs.brakeInput = m.brakeInput;
    inputs.steerInput = m.steerInput;
    inputs.handbrakeInput = m.handbrakeInput;
    inputs.boostInput = m.boostInput;
    return;
  }
  if (!devicesRead) return;
  InputActionAsset& set = *inputActions;
  inputs.throttleInput = Read(set, "Vehicle/Throttle");
  inputs.brakeInput = Read(set, "Vehicle/Brake");
  inputs.steerInput = Read(set, "Vehicle/Steering");
  inputs.handbrakeInput = Read(set, "Vehicle/Handbrake");
  inputs.boostInput = Read(set, "Vehicle/NOS");
  inputs.clutchInput = Read(set, "Vehicle/Clutch");
  const Vector2 orbit = Read2(set, "Camera/Orbit");
  inputs.orbitX = orbit.x;
  inputs.orbitY = orbit.y;
  inputs.scroll = Read2(set, "Camera/Zoom");
}

void ZVK_InputManager::OnDisable() {
  if (Existing() != this) return;
  UnsubscribeActions();
  if (inputActions) inputActions->Disable();
}

void ZVK_InputManager::OnDestroy() {
  // Must come before the reset, because the callbacks are removed by walking the maps of the
  // loaded set.
  UnsubscribeActions();
  inputActions.reset();
}

void ZVK_InputManager::OnApplicationPause(bool paused) {
  if (Existing() != this || !inputActions) return;
  // While the application holds the set off, the frame update does not re-create it.
  suspendedByApp_ = paused;
  if (paused) {
    inputActions->Disable();
  } else if (enabled()) {
    // Resuming switches the set on only while the component itself is enabled; a disabled manager
    // leaves it off until OnEnable.
    inputActions->Enable();
  }
}

void ZVK_InputManager::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

}  // namespace dj
