// ContentSizeFitter: sizes its rect to what its content asks (its layout group or text),
// per axis. Level lists grow with the buttons created in them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/ui/ILayoutController.h"

namespace dj {

class ContentSizeFitter : public Component, public ILayoutController {
  DJ_TYPE(ContentSizeFitter, Component)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void UpdateLayout() override;
  int layoutOrder() const override { return 0; }
};

DJ_ENUM(ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize");

}  // namespace dj
