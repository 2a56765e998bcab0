// AudioClip: construction, data replacement and reflection.
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Builds clips from raw samples, with SetData as the one place that checks the shape and replaces
// the data; Create returns a clip even when that check fails.
DJ_REGISTER(AudioClip) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  if (!clip->SetData(std::move(interleaved), channels, frequency))
    Log::Error("Audio", "Clip '" + name + "' has a bad shape (" + std::to_string(channels) + " channels at " +
                            std::to_string(frequency) + " Hz); it is left empty");
  return clip;
}

bool AudioClip::SetData(std::vector<float> interleaved, int channels, int frequency) {
  // Testing channels first keeps the remainder from dividing by zero. Seven samples in two
  // channels leave one over and are refused; an empty vector passes.
  if (channels < 1 || frequency < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) return false;
  samples_ = std::move(interleaved);
  channels_ = channels;
  frequency_ = frequency;
  ++version_;
  return true;
}

}  // namespace dj
