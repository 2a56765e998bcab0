// ZVK_UI_Canvas_Customizer: the customiser screen's category bar. Each frame a category
// button is interactable only when the active vehicle's customizer has that manager; a
// category shows its own panel and greens its button; the showroom camera's switches.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Button;

class ZVK_UI_Canvas_Customizer : public ZVK_Core {
  DJ_TYPE(ZVK_UI_Canvas_Customizer, ZVK_Core)
 public:
  Ref<SceneObject> colorClass, wheelClass, modificationClass, upgradesClass, spoilerClass, sirenClass, decalsClass,
      neonsClass;
  Ref<Button> bodyPaintButton, rimButton, customizationButton, upgradeButton, spoilersButton, sirensButton,
      decalsButton, neonsButton;

  /// Hides every category panel, then shows `panel`.
  void ChooseClass(SceneObject* panel);
  /// Every category button back to its own colour, `button` green.
  void CheckButtonColors(Button* button);
  void ToggleAutoRotation(bool state);
  void SetHorizontal(float value);
  void SetVertical(float value);
  void DisableCustomization();

  void Awake() override;
  void Update() override;

 private:
  Ref<ZVK_CarControllerV4> currentPlayer;
  Color orgButtonColor{1, 1, 1, 1};
};

}  // namespace dj
