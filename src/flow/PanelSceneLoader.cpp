// PanelSceneLoader: held asynchronous load with an eased progress bar.
#include "flow/PanelSceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/text/TextFormat.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dj {

// Runs a scene load as a sequence that outlives the call starting it. The public entry shows the
// panel, then LoadAsync polls the operation once per frame, eases the member displayed_ towards
// its progress and feeds bar, text and log from that value. The scene switch is held back until
// both bar and load are full.
DJ_REGISTER(PanelSceneLoader) {
  t.Field("loadingPanel", &PanelSceneLoader::loadingPanel);
  t.Field("loadingBar", &PanelSceneLoader::loadingBar);
  t.Field("loadingText", &PanelSceneLoader::loadingText);
  t.Method("LoadSceneWithPanel", &PanelSceneLoader::LoadSceneWithPanel);
}

void PanelSceneLoader::LoadSceneWithPanel(std::string sceneName) {
  if (loadingPanel) loadingPanel->SetActive(true);
  StartSequence(LoadAsync(std::move(sceneName)));
}

Sequence PanelSceneLoader::LoadAsync(std::string sceneName) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName);
  if (!op) co_return;
  // Set before the first poll, so that a fast load cannot switch scenes while the bar is still
  // short.
  op->allowSceneActivation = false;
  displayed_ = 0;
  while (!op->isDone()) {
    // The platform stops at 0.9 while the switch is held back.
    const float real = Mathf::Clamp01(op->progress() / 0.9f);
    // A 0.02 s frame adds at most 0.01; a load at 0.45 gives a target of 0.5.
    displayed_ = Mathf::MoveTowards(displayed_, real, 0.5f * Time::deltaTime());
    if (loadingBar) loadingBar->value = displayed_;
    if (loadingText) loadingText->text = "Loading... " + std::to_string(TextFormat::PercentHalfEven(displayed_)) + "%";
    Log::Info("Flow", "Progress: " + TextFormat::FloatToText(real) + " | Bar: " + TextFormat::FloatToText(displayed_));
    if (displayed_ >= 1.0f && op->progress() >= 0.9f) {
      co_await WaitForSeconds(0.4);
      op->allowSceneActivation = true;
    }
    co_await NextFrame{};
  }
}

}  // namespace dj
