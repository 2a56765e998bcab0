// QualityManager: the four graphics-quality buttons. Low and normal are always offered;
// high needs a mid-range device, ultra a high-end one (memory, graphics memory and
// processor count from the device service). The chosen level is not saved.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Button;

class QualityManager : public Component {
  DJ_TYPE(QualityManager, Component)
 public:
  Ref<Button> lowButton, normalButton, highButton, ultraButton;  ///< required

  /// System memory ≥ 5000 MB, graphics memory ≥ 2000 MB and at least 6 processors.
  static bool IsDeviceHighEnd();
  /// System memory ≥ 3000 MB, graphics memory ≥ 1000 MB and at least 4 processors.
  static bool IsDeviceMidRange();
  /// Switches to quality level `index` of the engine's list at once (costly changes
  /// included) and logs "Quality set to: <name>". An index outside the list is clamped
  /// by the engine (one warning); the name logged is that of the level set.
  void SetQuality(int index);

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
