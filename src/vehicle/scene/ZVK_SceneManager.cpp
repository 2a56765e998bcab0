// ZVK_SceneManager: vehicle registry, timing settings, behaviour selection, terrain data,
// camera hand-over, slow motion and the record/replay relay of the vehicle package.
#include "vehicle/scene/ZVK_SceneManager.h"

#include <algorithm>

#include "cameras/ZVK_Camera.h"              // OnCameraSpawned (a header-only event)
#include "cameras/ZVK_MainCameraProvider.h"  // OnMainCameraChanged (a header-only event)
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "vehicle/ai/ZVK_AICarController.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"
#include "vehicle/telemetry/ZVK_Telemetry.h"

namespace dj {

// Keeps the shared picture of a scene's vehicles and passes player commands on to them. OnEnable
// subscribes to vehicle, AI, camera and input events, whose handlers maintain allVehicles and
// allRecorders and may choose the player vehicle. RegisterPlayer stores that choice and tells the
// chase camera, while Update compares it with the previous frame's and announces a change.
// Recorders and the chase camera are called by method name, and a command with none present does
// nothing. Terrain data arrives later, from a sequence begun in Start, and terrainsInitialized
// tells when it is complete.
DJ_REGISTER(ZVK_SceneManager) {
  using M = ZVK_SceneManager;
  t.Field("activePlayerVehicle", &M::activePlayerVehicle);
  t.Field("registerLastSpawnedVehicleAsPlayerVehicle", &M::registerLastSpawnedVehicleAsPlayerVehicle);
  t.Field("disableUIWhenNoPlayerVehicle", &M::disableUIWhenNoPlayerVehicle);
  t.Field("loadCustomizationAtFirst", &M::loadCustomizationAtFirst);
  t.Field("useRecord", &M::useRecord);
  t.State("activePlayerCamera", &M::activePlayerCamera);
  t.State("activePlayerCanvas", &M::activePlayerCanvas);
  t.State("activeMainCamera", &M::activeMainCamera);
  t.State("recordMode", &M::recordMode);
  t.State("orgTimeScale", &M::orgTimeScale);
  t.State("lastActivePlayerVehicle", &M::lastActivePlayerVehicle);
  t.State("allVehicles", &M::allVehicles);
  t.State("allRecorders", &M::allRecorders);
  t.State("terrainsInitialized", &M::terrainsInitialized);
  t.Method("DeRegisterPlayer", &M::DeRegisterPlayer);
  t.Method("SetBehavior", &M::SetBehavior);
  t.Method("ChangeCamera", &M::ChangeCamera);
  t.Method("Record", &M::Record);
  t.Method("Play", &M::Play);
  t.Method("Stop", &M::Stop);
}

namespace {

// Types of later subsystems, reached by name so this module does not depend on them.
constexpr const char* kRecorderType = "ZVK_Recorder";
constexpr const char* kDashboardType = "ZVK_UI_DashboardDisplay";

// Null when no type of that name is registered, so callers test the result before using it.
const TypeInfo* Type(const char* name) { return TypeInfo::Find(name); }

}  // namespace

void ZVK_SceneManager::Awake() {
  // Claim fails only when another live instance holds the slot. That one stays the shared
  // instance; this one logs the warning and carries on.
  if (!Claim(this)) Log::Warning("ZVK", "A second ZVK_SceneManager '" + gameObject()->name() + "' is in the scene.");
  ZVK_Settings* settings = Settings();
  if (settings->overrideFixedTimeStep) Time::SetFixedDeltaTime(settings->fixedTimeStep);
  if (settings->overrideFPS) Time::SetTargetFrameRate(settings->maxFPS);
  if (settings->useTelemetry) {
    if (SceneObject* telemetry = settings->ZVKTelemetry.get()) {
      Engine::Get().Instantiate(*telemetry);
    } else if (!Engine::Get().FindObjectOfType(ZVK_Telemetry::StaticType())) {
      // No template named in the settings: the overlay builds its own panel.
      SceneObject::Create("ZVK_Telemetry")->AddComponent<ZVK_Telemetry>();
    }
  }
  activeMainCamera = Camera::main();
  // Subscribed here and removed in OnDestroy, not in the OnEnable and OnDisable pair, so the main
  // camera stays current while the manager is disabled.
  ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { activeMainCamera = c; }, this);
  if (const TypeInfo* dash = Type(kDashboardType)) activePlayerCanvas = Engine::Get().FindObjectOfType(*dash);
  // Taken once: slow motion returns to this value even if the time scale was changed in between.
  orgTimeScale = Time::timeScale();
  if (settings->lockAndUnlockCursor) {
    // On-screen controls driven by the mouse need a free pointer: keep it in the window.
    Screen::SetCursorLock(settings->mobileControllerEnabled ? Screen::CursorLock::Confined
                                                            : Screen::CursorLock::Locked);
  }
}

void ZVK_SceneManager::OnEnable() {
  // The flag keeps a repeated call from adding each handler twice, and lets OnDestroy call
  // OnDisable again without effect.
  if (subscribed_) return;
  subscribed_ = true;
  ZVK_Camera::OnCameraSpawned.Add(
      [this](SceneObject* o) {
        const TypeInfo* type = Type("ZVK_Camera");
        // An announced object without the camera component leaves the previous chase camera in
        // place.
        if (Component* cam = (o && type) ? o->GetComponent(*type) : nullptr) activePlayerCamera = cam;
      },
      this);
  ZVK_CarControllerV4::OnZVKPlayerSpawned.Add([this](ZVK_CarControllerV4* v) { OnVehicleSpawned(v); }, this);
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.Add([this](ZVK_CarControllerV4* v) { OnVehicleDestroyed(v); }, this);
  ZVK_AICarController::OnZVKAISpawned.Add([this](ZVK_AICarController* ai) { OnAISpawned(ai); }, this);
  ZVK_AICarController::OnZVKAIDestroyed.Add([this](ZVK_AICarController* ai) { OnAIDestroyed(ai); }, this);
  ZVK_InputManager::OnSlowMotion.Add([this](bool state) { OnSlowMotion(state); }, this);
  ZVK_InputManager::OnRecord.Add([this] { Record(); }, this);
  ZVK_InputManager::OnReplay.Add([this] { Play(); }, this);
}

void ZVK_SceneManager::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  ZVK_Camera::OnCameraSpawned.RemoveAll(this);
  ZVK_CarControllerV4::OnZVKPlayerSpawned.RemoveAll(this);
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.RemoveAll(this);
  ZVK_AICarController::OnZVKAISpawned.RemoveAll(this);
  ZVK_AICarController::OnZVKAIDestroyed.RemoveAll(this);
  ZVK_InputManager::OnSlowMotion.RemoveAll(this);
  ZVK_InputManager::OnRecord.RemoveAll(this);
  ZVK_InputManager::OnReplay.RemoveAll(this);
}

void ZVK_SceneManager::OnDestroy() {
  OnDisable();
  ZVK_MainCameraProvider::OnMainCameraChanged.RemoveAll(this);
}

void ZVK_SceneManager::Start() { StartSequence(GetAllTerrains()); }

void ZVK_SceneManager::Update() {
  // A camera created after the manager (later in the scene file) is picked up here.
  if (!activeMainCamera) activeMainCamera = Camera::main();
  ZVK_CarControllerV4* active = activePlayerVehicle.get();
  // Raised only for a new, live vehicle; losing the player raises nothing. Because a null is
  // stored below as well, a vehicle that is dropped for a frame and then registered again is
  // announced again.
  if (active && active != lastActivePlayerVehicle.get()) OnVehicleChanged.Raise();
  lastActivePlayerVehicle = active;
  if (disableUIWhenNoPlayerVehicle) UpdateDashboardDisplay(active);
  if (useRecord && !allRecorders.empty()) {
    // The first recorder's mode stands for all of them. It is read through reflection, and
    // recordMode keeps its old value if the field is not found.
    Component* first = allRecorders.front().get();
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = first ? first->GetType().FindField("mode", &declaring) : nullptr;
    if (f && declaring) {
      // The recorder's own order: Neutral 0, Record 1, Play 2.
      const int mode = *static_cast<const int*>(TypeInfo::FieldAddress(first, *declaring, *f));
      // RecordMode is ordered Neutral, Play, Record, so casting the number directly would swap the
      // last two: a recorder's 1 means Record here, not Play.
      recordMode = mode == 1 ? RecordMode::Record : mode == 2 ? RecordMode::Play : RecordMode::Neutral;
    }
  }
}

void ZVK_SceneManager::UpdateDashboardDisplay(ZVK_CarControllerV4* active) {
  auto* display = dynamic_cast<ZVK_UI_DashboardDisplay*>(activePlayerCanvas.get());
  if (!display) return;
  using D = ZVK_UI_DashboardDisplay::DisplayType;
  const bool drivable = active && active->canControl && active->gameObject()->activeInHierarchy() && active->enabled();
  if (!drivable) {
    // Without a drivable vehicle the display goes off whatever it was showing, Customization
    // included. With one, Customization is left alone and any other type becomes Full.
    display->displayType = D::Off;
  } else if (display->displayType != D::Customization) {
    display->displayType = D::Full;
  }
}

Sequence ZVK_SceneManager::GetAllTerrains() {
  co_await WaitForFixedUpdate{};
  allTerrains.clear();
  for (Terrain* t : Terrain::activeTerrains()) allTerrains.emplace_back(t);
  // Terrains can be destroyed during this wait, which is why the loop below checks each reference
  // again.
  co_await WaitForFixedUpdate{};
  terrains.clear();
  for (const Ref<Terrain>& ref : allTerrains) {
    Terrain* terrain = ref.get();
    if (!terrain) continue;
    TerrainData* data = terrain->terrainData.get();
    if (!data) {
      Log::Error("ZVK", "Terrain data for " + terrain->gameObject()->name() +
                            " is missing. Check the terrain's data reference...");
      // A terrain without data gets no record, so terrains[i] need not correspond to
      // allTerrains[i].
      continue;
    }
    Terrains record;
    record.terrain = terrain;
    record.mTerrainData = data;
    // Without a collider the material reference stays empty, and the record is still added.
    if (auto* collider = terrain->GetComponent<TerrainCollider>()) record.terrainCollider = collider->sharedMaterial.get();
    record.alphamapWidth = data->alphamapWidth;
    record.alphamapHeight = data->alphamapHeight;
    record.mSplatmapData = data->GetAlphamaps(0, 0, data->alphamapWidth, data->alphamapHeight);
    record.mNumTextures = data->alphamapLayers;
    terrains.push_back(std::move(record));
  }
  // Set last, after the final wait, so code that tests the flag first does not see a half-filled
  // list.
  terrainsInitialized = true;
}

// Waits one fixed step, then drops recorders that are destroyed or no longer have a vehicle
// controller on their object or above it.
Sequence ZVK_SceneManager::CheckRecorders() {
  co_await WaitForFixedUpdate{};
  std::erase_if(allRecorders, [](const Ref<Component>& r) {
    Component* rec = r.get();
    if (!rec) return true;
    return rec->gameObject()->GetComponentInParent<ZVK_CarControllerV4>() == nullptr;
  });
}

void ZVK_SceneManager::OnVehicleSpawned(ZVK_CarControllerV4* vehicle) {
  if (!vehicle) return;
  // A vehicle announced twice is listed once and gets no second recorder, but the steps after this
  // block still run, so it can become the player's vehicle again.
  if (std::find(allVehicles.begin(), allVehicles.end(), vehicle) == allVehicles.end()) {
    allVehicles.emplace_back(vehicle);
    if (useRecord) AddRecorderFor(vehicle);
  }
  if (isActiveAndEnabled()) StartSequence(CheckRecorders());
  if (registerLastSpawnedVehicleAsPlayerVehicle) RegisterPlayer(vehicle);
}

void ZVK_SceneManager::OnVehicleDestroyed(ZVK_CarControllerV4* vehicle) {
  // Dead references go in the same pass, so the list also sheds vehicles that vanished without an
  // event.
  std::erase_if(allVehicles, [&](const Ref<ZVK_CarControllerV4>& r) { return r.get() == vehicle || !r; });
  if (isActiveAndEnabled()) StartSequence(CheckRecorders());
}

// An AI driver's vehicle joins and leaves the registry like any vehicle, but never becomes
// the player's.
void ZVK_SceneManager::OnAISpawned(ZVK_AICarController* ai) {
  ZVK_CarControllerV4* vehicle = ai ? ai->CarController() : nullptr;
  if (!vehicle) return;
  if (std::none_of(allVehicles.begin(), allVehicles.end(),
                   [&](const Ref<ZVK_CarControllerV4>& r) { return r.get() == vehicle; })) {
    allVehicles.emplace_back(vehicle);
    if (useRecord) AddRecorderFor(vehicle);
  }
  if (isActiveAndEnabled()) StartSequence(CheckRecorders());
}

void ZVK_SceneManager::OnAIDestroyed(ZVK_AICarController* ai) {
  if (ZVK_CarControllerV4* vehicle = ai ? ai->CarController() : nullptr) OnVehicleDestroyed(vehicle);
}

void ZVK_SceneManager::AddRecorderFor(ZVK_CarControllerV4* vehicle) {
  const TypeInfo* type = Type(kRecorderType);
  if (!type) return;  // the replay recorder is not part of this build
  // The search goes up through parents, so a recorder on a child object of the vehicle also counts
  // and prevents a second one.
  for (const Ref<Component>& r : allRecorders)
    if (Component* rec = r.get(); rec && rec->gameObject()->GetComponentInParent<ZVK_CarControllerV4>() == vehicle) return;
  // A recorder already on the vehicle's own object is adopted before a new one is added.
  Component* rec = vehicle->gameObject()->GetComponent(*type);
  if (!rec) rec = vehicle->gameObject()->AddComponent(*type);
  if (rec) allRecorders.emplace_back(rec);
}

void ZVK_SceneManager::CallRecorders(const char* method) {
  if (!useRecord) return;
  // A recorder may stop or swap others; walk a copy.
  std::vector<Ref<Component>> recorders = allRecorders;
  // Entries whose recorder has been destroyed are skipped.
  for (const Ref<Component>& r : recorders)
    if (Component* rec = r.get()) TypeInfo::InvokeMethod(rec, method, MethodArg{});
}

void ZVK_SceneManager::Record() { CallRecorders("Record"); }
void ZVK_SceneManager::Play() { CallRecorders("Play"); }
void ZVK_SceneManager::Stop() { CallRecorders("Stop"); }

// The slow value is absolute, not a fraction of the original: with orgTimeScale 0.5 the scale goes
// to 0.2, not 0.1, and then back to 0.5.
void ZVK_SceneManager::OnSlowMotion(bool state) { Time::SetTimeScale(state ? 0.2f : orgTimeScale); }

// Null is accepted: it clears the player vehicle and makes the chase camera release its target.
// OnVehicleChanged is not raised here but by the next Update that sees a different live vehicle.
void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle) {
  activePlayerVehicle = vehicle;
  if (Component* cam = activePlayerCamera.get()) {
    if (vehicle) {
      TypeInfo::InvokeMethod(cam, "SetTarget", MethodArg{static_cast<EngineObject*>(vehicle)});
    } else {
      TypeInfo::InvokeMethod(cam, "RemoveTarget", MethodArg{});
    }
  }
  if (loadCustomizationAtFirst && vehicle && LoadStatsHook) LoadStatsHook(*vehicle);
}

// The longer overloads build on the shorter ones, so saved customisation is loaded before control
// and then the engine are set, and the caller's values are written last.
void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable) {
  RegisterPlayer(vehicle);
  if (vehicle) vehicle->canControl = isControllable;
}

void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState) {
  RegisterPlayer(vehicle, isControllable);
  if (vehicle) vehicle->SetEngine(engineState);
}

// Takes control away from the vehicle but leaves its engine as it is. The camera is told to drop
// its target even when no player vehicle was active.
void ZVK_SceneManager::DeRegisterPlayer() {
  if (ZVK_CarControllerV4* active = activePlayerVehicle.get()) {
    active->canControl = false;
    activePlayerVehicle = nullptr;
  }
  if (Component* cam = activePlayerCamera.get()) TypeInfo::InvokeMethod(cam, "RemoveTarget", MethodArg{});
}

void ZVK_SceneManager::SetBehavior(int index) {
  ZVK_Settings* settings = Settings();
  // Both settings are written before the event, so a listener reading them sees the new preset.
  settings->overrideBehavior = true;
  settings->behaviorSelectedIndex = index;
  OnBehaviorChanged.Raise();
}

void ZVK_SceneManager::ChangeCamera() {
  if (Component* cam = activePlayerCamera.get()) TypeInfo::InvokeMethod(cam, "ChangeCamera", MethodArg{});
}

void ZVK_SceneManager::Transport(Vector3 position, Quaternion rotation) {
  Transport(activePlayerVehicle.get(), position, rotation);
}

void ZVK_SceneManager::Transport(ZVK_CarControllerV4* vehicle, Vector3 position, Quaternion rotation) {
  if (!vehicle) return;
  // Covers the bodies on child objects too; one that kept its speed would carry it to the new
  // place.
  for (Rigidbody* body : vehicle->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  // Torque left from the last drive step would push the vehicle off from its new place. Brake
  // torque is not touched.
  for (const Ref<ZVK_WheelCollider>& w : vehicle->AllWheelColliders())
    if (ZVK_WheelCollider* wheel = w.get())
      if (WheelCollider* wc = wheel->GetWheelCollider()) wc->motorTorque = 0;
  // A vehicle with a rigid body is moved through that body, so physics and transform agree on the
  // pose; the transform is written directly only when there is none.
  if (Rigidbody* rigid = vehicle->Rigid()) {
    rigid->SetPose(position, rotation);
  } else {
    vehicle->transform().SetPositionAndRotation(position, rotation);
  }
  // Lets physics queries made right after this call find the vehicle at its new pose.
  Physics::SyncTransforms();
}

}  // namespace dj
