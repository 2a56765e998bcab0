// LayoutElement: sizes a child asks of its layout group (canvas units; −1 = not set),
// or leaves the child out of the layout.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class LayoutElement : public Component {
  DJ_TYPE(LayoutElement, Component)
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  /// Share of leftover space (relative to siblings), −1 = not set.
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace dj
