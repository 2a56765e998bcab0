// AudioMixerGroup: a named output group sources route to; its volume scales every
// source that outputs to it (routing only: no effects).
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioMixerGroup : public Asset {
  DJ_TYPE(AudioMixerGroup, Asset)
 public:
  /// Linear gain applied to every source routed here, 0..1 (values outside are clamped).
  float volume = 1;
  bool mute = false;
  /// The gain it gives a source: volume clamped to 0..1, 0 when muted.
  float gain() const { return mute ? 0.0f : (volume < 0 ? 0.0f : volume > 1 ? 1.0f : volume); }
};

}  // namespace dj
