// MenuNavigator: keyboard and gamepad drive the scene's buttons. The arrow keys (W/A/S/D
// too), the d-pad or the left stick move the focus to the nearest visible button in that
// direction; Enter, Space or the gamepad's A press it; Escape or B press the back button.
// With `pause` set (a level), Escape or Start toggle the pause instead, and the focus moves
// only while one of `modalPanels` is shown, so the driving keys stay the car's.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Button;
class Pause;

class MenuNavigator : public Component {
  DJ_TYPE(MenuNavigator, Component)
 public:
  Ref<Button> backButton;                  ///< pressed by Escape / B (optional)
  Ref<Button> firstSelected;               ///< focused by the first navigation key (optional)
  Ref<Pause> pause;                        ///< Escape / Start toggle it (levels; optional)
  std::vector<Ref<SceneObject>> modalPanels;  ///< when set, the focus moves only while one is active
  float focusScale = 1.08f;                ///< the focused button grows by this factor

  /// The focused button, or null before the first navigation key.
  Button* focused() const;
  /// Moves the focus one step: dx, dy in -1..1 (screen directions, y up).
  void Move(int dx, int dy);

 public:  // lifecycle
  void Update() override;
  void OnDisable() override;

 private:
  bool NavigationAllowed() const;
  bool Usable(const Button* b) const;
  void Focus(Button* b);

  Ref<Button> focused_;
  Vector3 focusedBaseScale_{1, 1, 1};
  int stickLatch_ = 0;  // last stick direction as 1 + 3·(dy+1) + (dx+1), 0 when centred
};

}  // namespace dj
