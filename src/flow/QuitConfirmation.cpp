// QuitConfirmation: panel and application quit.
#include "flow/QuitConfirmation.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/Application.h"

namespace dj {

// Puts a confirmation step before the application quits. The panel starts hidden, one operation
// shows it, and the player's answer either hides it again or ends the application.
DJ_REGISTER(QuitConfirmation) {
  t.Field("confirmationPanel", &QuitConfirmation::confirmationPanel);
  t.Method("ShowConfirmation", &QuitConfirmation::ShowConfirmation);
  t.Method("ConfirmQuit", &QuitConfirmation::ConfirmQuit);
  t.Method("CancelQuit", &QuitConfirmation::CancelQuit);
}

void QuitConfirmation::Start() {
  if (confirmationPanel) confirmationPanel->SetActive(false);
}

void QuitConfirmation::ShowConfirmation() {
  if (confirmationPanel) confirmationPanel->SetActive(true);
}

void QuitConfirmation::CancelQuit() {
  if (confirmationPanel) confirmationPanel->SetActive(false);
}

// Leaves the panel as it is; the log line comes first so that it is written before the quit
// request.
void QuitConfirmation::ConfirmQuit() {
  Log::Info("Flow", "Game is quitting...");
  Application::Quit();
}

}  // namespace dj
