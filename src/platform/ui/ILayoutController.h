// ILayoutController: components that place rects in the layout pass (fitters, layout
// groups, widget visuals). The pass visits objects top-down; on each object it calls
// controllers in increasing layoutOrder before visiting the children.
#pragma once

namespace dj {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void UpdateLayout() = 0;
  /// 0: sizes itself (content size fitter), 1: places children (layout groups),
  /// 2: widget visuals (slider fill, scroll content).
  virtual int layoutOrder() const { return 1; }
};

}  // namespace dj
