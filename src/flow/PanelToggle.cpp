// PanelToggle: hides its panel.
#include "flow/PanelToggle.h"

#include "platform/core/Reflect.h"

namespace dj {

// Hides the panel only; repeated calls change nothing, and showing it again is left to other code.
DJ_REGISTER(PanelToggle) {
  t.Field("panelToDisable", &PanelToggle::panelToDisable);
  t.Method("DisablePanel", &PanelToggle::DisablePanel);
}

void PanelToggle::DisablePanel() {
  if (panelToDisable) panelToDisable->SetActive(false);
}

}  // namespace dj
