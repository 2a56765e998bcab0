// WavWriter: libsndfile-backed WAV output.
#include "platform/audio/WavWriter.h"

#include <sndfile.h>

namespace dj {

// Streams float frames through a library handle that Open acquires and Close releases; a null
// handle means closed, and then Write and Close do nothing. Opening again closes the current file
// first, and a failed open leaves the writer closed.
Status WavWriter::Open(const std::string& path, int channels, int sampleRate) {
  Close();
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return Status::Fail(sf_strerror(nullptr));
  // Clip instead of wrapping when a float sample leaves -1..1.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  file_ = f;
  frames_ = 0;
  return Status::Ok();
}

void WavWriter::Write(const float* interleaved, int frames) {
  if (!file_ || frames <= 0) return;
  // Counts the frames the library reports as written, which can be fewer than were passed in.
  frames_ += sf_writef_float(static_cast<SNDFILE*>(file_), interleaved, frames);
}

void WavWriter::Close() {
  if (!file_) return;
  sf_close(static_cast<SNDFILE*>(file_));
  file_ = nullptr;
}

}  // namespace dj
