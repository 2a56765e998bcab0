// ZVK_PoliceSiren: red and blue lights that strobe while the siren is on (red in even
// seconds, blue in odd ones and between the red flashes) and fade out while it is off.
// With an AI driver above it the siren is on exactly while the driver chases a target.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"

namespace dj {

class Light;
class ZVK_AICarController;

class ZVK_PoliceSiren : public Component {
  DJ_TYPE(ZVK_PoliceSiren, Component)
 public:
  enum class SirenMode { Off, On };

  Ref<ZVK_AICarController> AI;  ///< found in the parents at creation (inactive ones too)
  SirenMode sirenMode = SirenMode::Off;
  std::vector<Ref<Light>> redLights, blueLights;

  /// On for true, off for false.
  void SetSiren(bool state);

  void Awake() override;
  void Update() override;
};

DJ_ENUM(ZVK_PoliceSiren::SirenMode, "Off", "On");

}  // namespace dj
