// MinimapIconTrigger: a trigger volume that, when the player drives in, shows and hides
// minimap icons, pops a message up with a bounce, fades it out, and plays a sound.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class AudioClip;
class AudioSource;
class RectTransform;
class Text;

class MinimapIconTrigger : public Component {
  DJ_TYPE(MinimapIconTrigger, Component)
 public:
  std::vector<Ref<RectTransform>> iconsToEnable;
  std::vector<Ref<RectTransform>> iconsToDisable;
  Ref<Text> messageText;
  Ref<RectTransform> messageRect;
  std::string message = "Location Found!";
  float fadeDuration = 2;      ///< s
  float bounceScale = 1.3f;
  float bounceDuration = 0.25f;  ///< s per half of the bounce
  Ref<AudioSource> audioSource;
  Ref<AudioClip> triggerSound;
  bool triggerOnce = true;

  bool hasTriggered() const { return hasTriggered_; }
  Vector3 originalScale() const { return originalScale_; }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Sequence ShowMessage();
  bool hasTriggered_ = false;
  Vector3 originalScale_{1, 1, 1};
};

}  // namespace dj
