// ZVK_SceneManager: the vehicle package's per-scene registry. It learns of vehicles
// through the controllers' spawned and destroyed events, keeps the active player
// vehicle, announces vehicle and behaviour changes, applies the package's timing
// settings and gathers terrain texture data for the wheels' ground detection.
// (Cameras, dashboard, recorders and slow motion join with the input-routing layer.)
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainData.h"
#include "vehicle/ZVK_Core.h"
#include "vehicle/ZVK_Singleton.h"

namespace dj {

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

  Ref<ZVK_CarControllerV4> activePlayerVehicle;
  Ref<Component> activePlayerCamera;
  Ref<Component> activePlayerCanvas;
  Ref<ZVK_CarControllerV4> lastActivePlayerVehicle;
  bool registerLastSpawnedVehicleAsPlayerVehicle = true;
  bool disableUIWhenNoPlayerVehicle = false;
  bool loadCustomizationAtFirst = false;
  bool useRecord = false;
  RecordMode recordMode = RecordMode::Neutral;
  float orgTimeScale = 1;
  std::vector<Ref<ZVK_CarControllerV4>> allVehicles;
  std::vector<Ref<Terrain>> allTerrains;
  std::vector<Terrains> terrains;
  bool terrainsInitialized = false;

  static inline StaticEvent<> OnBehaviorChanged;
  static inline StaticEvent<> OnVehicleChanged;

  void RegisterPlayer(ZVK_CarControllerV4* vehicle);
  void RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable);
  void RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState);
  void DeRegisterPlayer();
  /// Selects behaviour preset `index` for every vehicle and raises OnBehaviorChanged.
  void SetBehavior(int index);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Sequence GetAllTerrains();
  void OnVehicleSpawned(ZVK_CarControllerV4* vehicle);
  void OnVehicleDestroyed(ZVK_CarControllerV4* vehicle);
};

DJ_ENUM(ZVK_SceneManager::RecordMode, "Neutral", "Play", "Record");

}  // namespace dj
