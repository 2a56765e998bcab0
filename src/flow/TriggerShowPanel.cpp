// TriggerShowPanel: panel follows the player's presence in the volume.
#include "flow/TriggerShowPanel.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace dj {

DJ_REGISTER(TriggerShowPanel) { t.Field("panelToShow", &TriggerShowPanel::panelToShow); }

void TriggerShowPanel::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("Player") && panelToShow) panelToShow->SetActive(true);
}

void TriggerShowPanel::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player") && panelToShow) panelToShow->SetActive(false);
}

}  // namespace dj
