// WavWriter: streams interleaved float frames into a 16-bit PCM WAV file (the
// --audio-out capture). Writing is through libsndfile.
#pragma once

#include <string>

#include "platform/core/Result.h"

namespace dj {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter() { Close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Creates or truncates `path`. Fails with the library's message.
  Status Open(const std::string& path, int channels, int sampleRate);
  /// Appends frames (samples outside -1..1 are clipped).
  void Write(const float* interleaved, int frames);
  /// Finishes the header; safe to call twice.
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  long long framesWritten() const { return frames_; }

 private:
  void* file_ = nullptr;  // SNDFILE*
  long long frames_ = 0;
};

}  // namespace dj
