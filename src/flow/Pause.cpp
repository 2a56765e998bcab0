// Pause: panel and global time scale.
#include "flow/Pause.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// Keeps panel, time scale and isPaused in step: both operations set all three, and the toggle
// picks one by the flag alone, not by the panel's state.
DJ_REGISTER(Pause) {
  t.Field("pauseMenuUI", &Pause::pauseMenuUI);
  t.Field("isPaused", &Pause::isPaused);
  t.Method("TogglePause", &Pause::TogglePause);
  t.Method("PauseGame", &Pause::PauseGame);
  t.Method("ResumeGame", &Pause::ResumeGame);
}

void Pause::Start() {
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
}

void Pause::PauseGame() {
  if (pauseMenuUI) pauseMenuUI->SetActive(true);
  Time::SetTimeScale(0);
  isPaused = true;
}

void Pause::ResumeGame() {
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
  // Always goes back to 1, not to whatever scale was set before the pause.
  Time::SetTimeScale(1);
  isPaused = false;
}

void Pause::TogglePause() {
  if (isPaused) ResumeGame();
  else PauseGame();
}

}  // namespace dj
