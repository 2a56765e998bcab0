// Frequency bins of a source's output: the peak sits in the bin of the tone's frequency at
// several bin counts, follows volume and pitch, and reads zero while silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AudioFixture.h"
#include "platform/audio/dsp/FrequencyBins.h"
#include "platform/core/Log.h"

namespace dj::test {
namespace {

// The tests play a tone, run the engine for a while, then ask the source for its frequency bins
// and look for the strongest one or compare bin 4 between two reads. The bins divide the range
// from 0 to half the output rate evenly, so a tone's place follows from its heard frequency and
// the bin count. The last test feeds samples to FrequencyBins directly and needs no engine.
int Peak(const std::vector<float>& v) { return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin()); }

// The peak is the heard frequency over the bin width, rounded: 100 Hz over 23.4 Hz is 4.27, bin 4.
// Pitch counts as well, so 1500 Hz at pitch 2 is 3000 over 93.75, bin 32.
struct BinsCase {
  int bins;
  double toneHz;
  float pitch;
  int peakBin;  // bin width is 48000 / (2 * bins) Hz
};
inline std::ostream& operator<<(std::ostream& o, const BinsCase& c) {
  return o << c.bins << " bins, " << c.toneHz << " Hz at pitch " << c.pitch;
}


class AudioSpectrum : public AudioFixture, public ::testing::WithParamInterface<BinsCase> {};

TEST_P(AudioSpectrum, PeaksInTheBinOfTheTone) {
  const BinsCase& c = GetParam();
  // The clip's rate differs from the output's 48000 on purpose. Bins counted at the clip's rate
  // would be 86.1 Hz wide for 256 bins and put 3000 Hz in bin 35 instead of 32.
  auto clip = Tone(c.toneHz, 2.0, 0.5f, 44100);
  AudioSource* s = MakeSource(clip.get());
  s->pitch = c.pitch;
  s->loop = true;
  s->Play();
  Run(0.5);
  std::vector<float> bins(static_cast<size_t>(c.bins));
  s->GetSpectrumData(bins.data(), c.bins, 0, FFTWindow::BlackmanHarris);
  EXPECT_EQ(Peak(bins), c.peakBin);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioSpectrum,
                         ::testing::Values(BinsCase{64, 100, 1, 0},     // 375 Hz bins
                                           BinsCase{64, 1500, 1, 4},
                                           BinsCase{1024, 100, 1, 4},   // 23.4 Hz bins
                                           BinsCase{256, 3000, 1, 32},  // 93.75 Hz bins
                                           BinsCase{256, 1500, 2, 32}));

TEST_F(AudioFixture, SpectrumFollowsVolumeAndIsZeroWhenSilent) {
  auto clip = Tone(1500, 2.0);  // bin 4 of 64
  AudioSource* s = MakeSource(clip.get());
  std::vector<float> a(64), b(64);
  s->GetSpectrumData(a.data(), 64, 0, FFTWindow::BlackmanHarris);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 0) << "not playing";
  s->Play();
  Run(0.3);
  s->GetSpectrumData(a.data(), 64, 0, FFTWindow::BlackmanHarris);
  EXPECT_NEAR(a[4], 0.5, 0.05) << "a sine of amplitude A reads about A in its bin";
  s->volume = 0.5f;
  Run(0.1);
  s->GetSpectrumData(b.data(), 64, 0, FFTWindow::BlackmanHarris);
  // A ratio of two reads cancels the small reading error that the check on a[4] tolerates.
  EXPECT_NEAR(b[4] / a[4], 0.5, 0.02);
  s->Pause();
  // No tick runs after Pause, so the silence must show at once. The array still holds the last
  // spectrum, which the call has to overwrite with zeros.
  s->GetSpectrumData(b.data(), 64, 0, FFTWindow::BlackmanHarris);
  EXPECT_EQ(*std::max_element(b.begin(), b.end()), 0) << "paused";
}

TEST_F(AudioFixture, SpectrumRefusesABadBinCount) {
  auto clip = Tone(1500, 1.0);
  AudioSource* s = MakeSource(clip.get());
  s->Play();
  // The fill of 7 proves that a refused call clears the array instead of leaving old values in it.
  // The counts accepted above are powers of two; 100 is not.
  std::vector<float> v(100, 7.0f);
  LogCapture log;
  s->GetSpectrumData(v.data(), 100, 0, FFTWindow::BlackmanHarris);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_EQ(*std::max_element(v.begin(), v.end()), 0);
}

TEST(SpectrumWindow, BlackmanHarrisSuppressesLeakageFarFromThePeak) {
  // An off-bin tone leaks far less under Blackman-Harris than under no window.
  const int bins = 256, n = 2 * bins;
  // The input is twice as long as the bin count. Both calls can share the scratch space because
  // just their separate results are compared.
  std::vector<float> x(n), rect(bins), bh(bins), scratch(4 * bins);
  // 40.5 cycles in 512 samples fall midway between bins 40 and 41, where a tone leaks most.
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2 * kPi * 40.5 * i / n));
  ASSERT_TRUE(FrequencyBins::Compute(x.data(), bins, FFTWindow::Rectangular, rect.data(), scratch.data()));
  ASSERT_TRUE(FrequencyBins::Compute(x.data(), bins, FFTWindow::BlackmanHarris, bh.data(), scratch.data()));
  // Bin 120 lies about 80 bins from the tone. Without a window leakage falls roughly with
  // distance, 0.5 / 79.5 or some thousandths, which is why the next limit can demand more than
  // 1e-3.
  EXPECT_LT(bh[120] / bh[40], 1e-4);
  EXPECT_GT(rect[120] / rect[40], 1e-3);
  EXPECT_FALSE(FrequencyBins::Compute(x.data(), 100, FFTWindow::Hanning, bh.data(), scratch.data()));
}

}  // namespace
}  // namespace dj::test
