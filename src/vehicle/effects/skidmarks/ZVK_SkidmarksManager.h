// ZVK_SkidmarksManager: the scene's skid marks, one ZVK_Skidmarks renderer per ground
// surface, fed by the wheels. Created on first use as a scene singleton; it installs the
// wheels' skid-mark hook and the package's clean-up hook at start-up.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/effects/skidmarks/ZVK_Skidmarks.h"
#include "vehicle/scene/ZVK_Singleton.h"

namespace dj {

class ZVK_SkidmarksManager : public ZVK_Core, public ZVK_Singleton<ZVK_SkidmarksManager> {
  DJ_TYPE(ZVK_SkidmarksManager, ZVK_Core)
 public:
  /// Template used for a surface whose ground-material entry names no skid-mark template.
  static constexpr const char* kDefaultTemplate = "Vehicles/Effects/Skidmarks";

  std::vector<Ref<ZVK_Skidmarks>> skidmarks;  ///< one per ground-material entry
  std::vector<int> skidmarksIndexes;          ///< last section index per entry
  int _lastGroundIndex = 0;                   ///< shared by every wheel

  /// A wheel's mark on surface `groundIndex`: -1 (strip restarts) when the surface differs
  /// from the last one any wheel used, else the renderer's section index. An index outside
  /// the table adds nothing.
  int AddSkidMark(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex, int groundIndex);
  void CleanSkidmarks();
  /// Cleans surface `groundIndex` (nothing outside the table).
  void CleanSkidmarks(int groundIndex);

  void Awake() override;
};

}  // namespace dj
