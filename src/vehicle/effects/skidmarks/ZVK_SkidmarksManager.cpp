// ZVK_SkidmarksManager: one skid-mark renderer per surface and the wheels' hook into them.
#include "vehicle/effects/skidmarks/ZVK_SkidmarksManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/Templates.h"
#include "platform/physics/PhysicMaterial.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/scene/ZVK.h"

namespace dj {

// Routes each wheel's mark to the skid-mark object of the surface under it. Awake makes one child
// object per entry of the ground table, so the same index addresses the table, skidmarks and
// skidmarksIndexes. Wheel and package code do not call the manager directly but go through two
// function pointers set during static initialisation.
DJ_REGISTER(ZVK_SkidmarksManager) {
  using M = ZVK_SkidmarksManager;
  t.State("skidmarks", &M::skidmarks);
  t.State("skidmarksIndexes", &M::skidmarksIndexes);
  t.State("_lastGroundIndex", &M::_lastGroundIndex);
}

namespace {

int AddSkidMarkThroughManager(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex,
                              int groundIndex) {
  ZVK_SkidmarksManager* manager = ZVK_SkidmarksManager::Instance();
  return manager ? manager->AddSkidMark(position, normal, intensity, width, lastIndex, groundIndex) : -1;
}

void CleanThroughManager(int index) {
  // Uses Existing rather than Instance: without a manager there are no marks to clean.
  ZVK_SkidmarksManager* manager = ZVK_SkidmarksManager::Existing();
  if (!manager) return;
  // A negative index means all surfaces.
  if (index < 0) {
    manager->CleanSkidmarks();
  } else {
    manager->CleanSkidmarks(index);
  }
}

// The wheels and the package's static operations reach the manager through these hooks.
const bool kHooksInstalled = [] {
  ZVK_WheelCollider::AddSkidMarkHook = &AddSkidMarkThroughManager;
  ZVK::CleanSkidmarksHook = &CleanThroughManager;
  return true;
}();

}  // namespace

void ZVK_SkidmarksManager::Awake() {
  (void)kHooksInstalled;
  // A second manager is only reported; it still builds its own set of objects below.
  if (!Claim(this)) Log::Warning("ZVK", "A second ZVK_SkidmarksManager '" + gameObject()->name() + "' is in the scene.");
  const ZVK_GroundMaterials* table = GroundMaterials();
  // An empty table still yields one surface, which relies on Entry(0) returning a usable entry.
  const size_t entries = table->frictions.empty() ? 1 : table->frictions.size();
  skidmarks.clear();
  skidmarks.reserve(entries);
  skidmarksIndexes.assign(entries, -1);
  for (size_t i = 0; i < entries; ++i) {
    const auto& entry = table->Entry(static_cast<int>(i));
    SceneObject* prefab = entry.skidmark.get();
    // The entry's own template comes first, then the default one, then a bare object. The
    // component is added further down if the chosen source lacks it.
    if (!prefab) prefab = Templates::Get(kDefaultTemplate);
    SceneObject* copy = prefab ? Engine::Get().Instantiate(*prefab, &transform())
                               : SceneObject::Create("Skidmarks", &transform());
    const PhysicMaterial* surface = entry.groundMaterial.get();
    // An unnamed surface at index 2 becomes "Surface2", which keeps the child names distinct.
    const std::string surfaceName = surface && !surface->name().empty() ? surface->name() : "Surface" + std::to_string(i);
    copy->SetName((prefab ? prefab->name() : std::string("Skidmarks")) + "_" + surfaceName);
    ZVK_Skidmarks* marks = copy->GetComponent<ZVK_Skidmarks>();
    if (!marks) marks = copy->AddComponent<ZVK_Skidmarks>();
    skidmarks.emplace_back(marks);
  }
}

int ZVK_SkidmarksManager::AddSkidMark(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex,
                                      int groundIndex) {
  // Going from surface 0 to 1, the first call only records 1 and returns -1; the next call on 1
  // then starts a new strip with that -1. This keeps a section index of one renderer from being
  // used in another. The test precedes the range check, so an index outside the table is
  // remembered too.
  if (groundIndex != _lastGroundIndex) {
    _lastGroundIndex = groundIndex;
    return -1;
  }
  if (groundIndex < 0 || groundIndex >= static_cast<int>(skidmarks.size())) return -1;
  ZVK_Skidmarks* marks = skidmarks[groundIndex].get();
  if (!marks) return -1;
  const int index = marks->AddSkidMark(position, normal, intensity, width, lastIndex);
  skidmarksIndexes[groundIndex] = index;
  return index;
}

void ZVK_SkidmarksManager::CleanSkidmarks() {
  // The objects stay; each one empties its mesh at its next LateUpdate.
  for (const Ref<ZVK_Skidmarks>& r : skidmarks)
    if (ZVK_Skidmarks* marks = r.get()) marks->Clean();
}

void ZVK_SkidmarksManager::CleanSkidmarks(int groundIndex) {
  if (groundIndex < 0 || groundIndex >= static_cast<int>(skidmarks.size())) return;
  if (ZVK_Skidmarks* marks = skidmarks[groundIndex].get()) marks->Clean();
}

}  // namespace dj
