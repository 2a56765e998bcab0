// UILayout: the layout pass over every enabled root canvas: canvas scalers and root
// placement, rect transforms reconciled with their Transforms (top-down), then each
// object's layout controllers.
#pragma once

namespace dj {

class SceneObject;

class UILayout {
 public:
  static void UpdateAll();
  /// The same pass for one subtree (its ancestors are reconciled first).
  static void Update(SceneObject& root);
};

}  // namespace dj
