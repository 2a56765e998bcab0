// Content size fitters.
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Reflect.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Each layout update asks LayoutUtility for the minimum or preferred size of each constrained axis
// and resizes the rect to it, leaving unconstrained axes alone.
DJ_REGISTER(ContentSizeFitter) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::UpdateLayout() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // Writes only on a difference, so a rect that already fits is not resized again on each layout
    // update.
    if ((axis == 0 ? rt->rect().width : rt->rect().height) != size) rt->SetSizeWithCurrentAnchors(a, size);
  }
}

}  // namespace dj
