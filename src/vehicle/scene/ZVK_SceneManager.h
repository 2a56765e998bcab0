// ZVK_SceneManager: the vehicle package's per-scene registry. It learns of vehicles
// through the controllers' spawned and destroyed events, keeps the active player
// vehicle, announces vehicle and behaviour changes, applies the package's timing
// settings, gathers terrain texture data for the wheels' ground detection, knows the
// chase camera and the main camera, and relays slow-motion, record and replay commands.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainData.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/scene/ZVK_Singleton.h"

namespace dj {

class Camera;
class ZVK_AICarController;

class ZVK_SceneManager : public ZVK_Core, public ZVK_Singleton<ZVK_SceneManager> {
  DJ_TYPE(ZVK_SceneManager, ZVK_Core)
 public:
  enum class RecordMode { Neutral, Play, Record };

  /// Ground data of one terrain, read once when the scene starts.
  struct Terrains {
    Ref<Terrain> terrain;
    Ref<TerrainData> mTerrainData;
    Ref<PhysicMaterial> terrainCollider;  ///< material of the terrain's collider
    int alphamapWidth = 0, alphamapHeight = 0;
    TerrainData::Alphamap mSplatmapData;  ///< weights [z][x][layer]
    int mNumTextures = 0;
  };

  /// The vehicle the player drives (the level spawner may also write it directly).
  Ref<ZVK_CarControllerV4> activePlayerVehicle;
  /// The chase camera (a ZVK_Camera) that announced itself; reached by method name.
  Ref<Component> activePlayerCamera;
  /// The dashboard display found at creation (a ZVK_UI_DashboardDisplay), when present.
  Ref<Component> activePlayerCanvas;
  /// The main camera, kept current through the main-camera provider's change event.
  Ref<Camera> activeMainCamera;
  Ref<ZVK_CarControllerV4> lastActivePlayerVehicle;
  bool registerLastSpawnedVehicleAsPlayerVehicle = true;
  bool disableUIWhenNoPlayerVehicle = false;
  bool loadCustomizationAtFirst = false;
  bool useRecord = false;
  /// Replay recorders (ZVK_Recorder components), one per vehicle while useRecord.
  std::vector<Ref<Component>> allRecorders;
  RecordMode recordMode = RecordMode::Neutral;
  /// Time scale when the manager was created; slow motion returns to it.
  float orgTimeScale = 1;
  std::vector<Ref<ZVK_CarControllerV4>> allVehicles;
  std::vector<Ref<Terrain>> allTerrains;
  std::vector<Terrains> terrains;
  bool terrainsInitialized = false;

  static inline StaticEvent<> OnBehaviorChanged;
  static inline StaticEvent<> OnVehicleChanged;
  /// The customisation API's LoadStats (saved handling settings of a vehicle); set by
  /// that subsystem, null while it is not built in.
  static inline void (*LoadStatsHook)(ZVK_CarControllerV4& vehicle) = nullptr;

  void RegisterPlayer(ZVK_CarControllerV4* vehicle);
  void RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable);
  void RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState);
  void DeRegisterPlayer();
  /// Selects behaviour preset `index` for every vehicle and raises OnBehaviorChanged.
  void SetBehavior(int index);
  /// Switches the chase camera to its next mode (nothing without one).
  void ChangeCamera();
  /// Stops the active player vehicle and places it at the pose (nothing without one).
  void Transport(Vector3 position, Quaternion rotation);
  /// Stops `vehicle` (velocities of its bodies zero, no motor torque) and places it.
  void Transport(ZVK_CarControllerV4* vehicle, Vector3 position, Quaternion rotation);
  /// Record / play / stop on every recorder while useRecord (nothing without recorders).
  void Record();
  void Play();
  void Stop();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Sequence GetAllTerrains();
  Sequence CheckRecorders();
  void OnVehicleSpawned(ZVK_CarControllerV4* vehicle);
  void OnVehicleDestroyed(ZVK_CarControllerV4* vehicle);
  void OnAISpawned(ZVK_AICarController* ai);
  void OnAIDestroyed(ZVK_AICarController* ai);
  void OnSlowMotion(bool state);
  /// Hides the dashboard display while no controllable player vehicle exists.
  void UpdateDashboardDisplay(ZVK_CarControllerV4* active);
  void AddRecorderFor(ZVK_CarControllerV4* vehicle);
  void CallRecorders(const char* method);
  bool subscribed_ = false;
};

DJ_ENUM(ZVK_SceneManager::RecordMode, "Neutral", "Play", "Record");

}  // namespace dj
