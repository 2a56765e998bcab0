// PanelSceneLoader: loads a scene in the background behind a loading panel. The bar and
// the percentage run towards the load's progress at most half the bar per second of
// scaled time, so even an instant load shows about two seconds of bar; the switch comes
// 0.4 s (scaled) after the bar is full.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Slider;
class Text;

class PanelSceneLoader : public Component {
  DJ_TYPE(PanelSceneLoader, Component)
 public:
  Ref<SceneObject> loadingPanel;  ///< required, shown while loading
  Ref<Slider> loadingBar;         ///< optional, value 0..1
  Ref<Text> loadingText;          ///< optional, "Loading... 38%"

  /// Shows the panel and starts loading `sceneName` (an unknown name is logged by the
  /// engine and nothing loads).
  void LoadSceneWithPanel(std::string sceneName);
  /// The progress shown by the bar (0..1).
  float displayedProgress() const { return displayed_; }

 private:
  Sequence LoadAsync(std::string sceneName);
  float displayed_ = 0;
};

}  // namespace dj
