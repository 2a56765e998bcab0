// AudioClip: decoded sound data shared by sources (interleaved float samples, channel
// count, frame rate). Loaded from WAV, OGG or FLAC files through the Resources loader
// (see AudioLoaders.h) or made in code (generated sounds, tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Result.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioClip : public Asset {
  DJ_TYPE(AudioClip, Asset)
 public:
  AudioClip() = default;

  /// A clip holding `interleaved` samples (-1..1) of `channels` channels at `frequency` Hz.
  /// Bad shapes (channels < 1, frequency < 1, a partial last frame) log one line and give
  /// an empty clip of one channel at 44100 Hz.
  static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels, int frequency);
  /// Decodes a WAV, OGG or FLAC file.
  static Result<std::unique_ptr<AudioClip>> LoadFile(const std::string& filePath);

  /// Replaces the samples; sources playing this clip stop. False (clip unchanged) on a bad shape.
  bool SetData(std::vector<float> interleaved, int channels, int frequency);

  /// Interleaved samples, frames() * channels() of them.
  const std::vector<float>& samples() const { return samples_; }
  int channels() const { return channels_; }
  /// Frames per second.
  int frequency() const { return frequency_; }
  /// Number of frames (one sample per channel each).
  int64_t frames() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  /// Duration in seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency_) : 0; }
  /// Sample of `channel` at `frame` (0 outside the clip; channels past the last read the last).
  float Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames()) return 0;
    int c = channel < channels_ ? channel : channels_ - 1;
    return samples_[static_cast<size_t>(frame * channels_ + c)];
  }
  /// Bumped by SetData (voices notice a changed clip).
  uint32_t version() const { return version_; }

 private:
  std::vector<float> samples_;
  int channels_ = 1;
  int frequency_ = 44100;
  uint32_t version_ = 0;
};

}  // namespace dj
