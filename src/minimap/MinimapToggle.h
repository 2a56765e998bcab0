// MinimapToggle: switches the minimap panel between the small corner view and the large
// centred one (ToggleMap, bound to a button). Starts in the corner.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class RectTransform;

class MinimapToggle : public Component {
  DJ_TYPE(MinimapToggle, Component)
 public:
  Ref<RectTransform> minimapPanel;
  Vector2 cornerSize{200, 200};
  Vector2 cornerPosition{-100, 100};
  Vector2 centerSize{600, 600};
  Vector2 centerPosition{0, 0};

  void ToggleMap();
  /// Anchors and pivot at the bottom-right corner (1, 0), cornerPosition, cornerSize.
  void SetToCorner();
  /// Anchors and pivot at the centre, centerPosition, centerSize.
  void SetToCenter();
  bool isExpanded() const { return isExpanded_; }

  void Start() override { SetToCorner(); }

 private:
  bool isExpanded_ = false;
};

}  // namespace dj
