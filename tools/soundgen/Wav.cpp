// Wav: the 16-bit PCM WAV writer of the sound generator (little-endian RIFF).
#include <cstdio>

#include "Synth.h"

namespace soundgen {

namespace {
// Shifting out the low byte first gives little-endian output whatever the host's byte order.
void Put32(std::FILE* f, uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xff, f); }
void Put16(std::FILE* f, uint16_t v) { std::fputc(v & 0xff, f); std::fputc(v >> 8, f); }
}  // namespace

bool WriteWav(const std::string& path, const Mono& left, const Mono* right) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint16_t channels = right ? 2 : 1;
  const uint32_t frames = static_cast<uint32_t>(left.size());
  const uint32_t bytes = frames * channels * 2;
  std::fwrite("RIFF", 1, 4, f);
  // Counts all that follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, channels);
  Put32(f, kRate);
  Put32(f, kRate * channels * 2);
  Put16(f, channels * 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  std::vector<unsigned char> pcm(bytes);
  size_t o = 0;
  for (uint32_t i = 0; i < frames; ++i)
    for (uint16_t c = 0; c < channels; ++c) {
      // `right` must hold at least as many samples as `left`. Clamping keeps the scaled value
      // within ±32767, so the int16_t cast can't wrap.
      float v = std::clamp(c == 0 ? left[i] : (*right)[i], -1.0f, 1.0f);
      auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f)));
      pcm[o++] = s & 0xff;
      pcm[o++] = s >> 8;
    }
  std::fwrite(pcm.data(), 1, pcm.size(), f);
  bool ok = std::ferror(f) == 0;
  // fclose stands first so the file is closed even after a failed write; its flush can fail too.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace soundgen
