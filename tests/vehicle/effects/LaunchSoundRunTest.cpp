// Black-box sound of a launch: the built game on the test track with W held for 13 s
// (tests/vehicle/fixtures/Launch.input.json), everything it played written to a WAV.
// The engine's dominant frequency, read over short windows, climbs through each gear and
// falls at each shift; the drive is clearly audible.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/dsp/FrequencyBins.h"

namespace dj::test {
namespace {

namespace fs = std::filesystem;

/// Dominant frequency (Hz) of each `hop`-second window of the left channel between 50 and
/// 700 Hz, refined by a parabola through the peak bin and its neighbours.
std::vector<double> DominantFrequencies(const AudioClip& clip, double hop) {
  constexpr int kBins = 4096;  // 8192 samples: 5.9 Hz bins at 48 kHz
  const int rate = clip.frequency(), channels = clip.channels();
  const auto& s = clip.samples();
  std::vector<float> block(2 * kBins), mag(kBins), scratch(4 * kBins);
  std::vector<double> out;
  const double binHz = static_cast<double>(rate) / (2 * kBins);
  const int lo = static_cast<int>(50 / binHz), hi = static_cast<int>(700 / binHz);
  for (size_t start = 0; start + 2 * kBins <= static_cast<size_t>(clip.frames()); start += static_cast<size_t>(hop * rate)) {
    for (int i = 0; i < 2 * kBins; ++i) block[static_cast<size_t>(i)] = s[(start + static_cast<size_t>(i)) * channels];
    FrequencyBins::Compute(block.data(), kBins, FFTWindow::Hanning, mag.data(), scratch.data());
    int best = lo;
    for (int k = lo; k <= hi; ++k)
      if (mag[static_cast<size_t>(k)] > mag[static_cast<size_t>(best)]) best = k;
    const double a = mag[static_cast<size_t>(best - 1)], b = mag[static_cast<size_t>(best)], c = mag[static_cast<size_t>(best + 1)];
    const double d = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    out.push_back((best + d) * binHz);
  }
  return out;
}

/// Relative pitch (octaves) of each `hop`-second window against the first: the log-
/// frequency magnitude spectrum (60 Hz .. 2 kHz, 1/48 octave steps) of each window is
/// slid against the previous one, and the best shift (refined by a parabola) is summed.
/// Every engine layer is pitched alike, so the whole spectrum moves together even while
/// the layers crossfade and a different one is the loudest.
std::vector<double> PitchTrack(const AudioClip& clip, double hop, double from) {
  constexpr int kBins = 4096, kSteps = 48, kMaxShift = 14;
  const int rate = clip.frequency(), channels = clip.channels();
  const double binHz = static_cast<double>(rate) / (2 * kBins);
  const int points = static_cast<int>(std::log2(2000.0 / 60.0) * kSteps);
  const auto& s = clip.samples();
  std::vector<float> block(2 * kBins), mag(kBins), scratch(4 * kBins);
  std::vector<double> prev, cur(static_cast<size_t>(points)), out;
  double octaves = 0;
  for (size_t start = static_cast<size_t>(from * rate); start + 2 * kBins <= static_cast<size_t>(clip.frames());
       start += static_cast<size_t>(hop * rate)) {
    for (int i = 0; i < 2 * kBins; ++i) block[static_cast<size_t>(i)] = s[(start + static_cast<size_t>(i)) * channels];
    FrequencyBins::Compute(block.data(), kBins, FFTWindow::Hanning, mag.data(), scratch.data());
    double mean = 0;
    for (int j = 0; j < points; ++j) {
      const double k = 60.0 * std::exp2(static_cast<double>(j) / kSteps) / binHz;
      const size_t k0 = static_cast<size_t>(k);
      const double m = mag[k0] + (k - static_cast<double>(k0)) * (mag[k0 + 1] - mag[k0]);
      cur[static_cast<size_t>(j)] = std::log(m + 1e-6);
      mean += cur[static_cast<size_t>(j)] / points;
    }
    for (double& v : cur) v -= mean;
    if (!prev.empty()) {
      double score[2 * kMaxShift + 1];
      int best = 0;
      for (int d = -kMaxShift; d <= kMaxShift; ++d) {
        double sum = 0;
        for (int j = kMaxShift; j < points - kMaxShift; ++j) sum += cur[static_cast<size_t>(j + d)] * prev[static_cast<size_t>(j)];
        score[d + kMaxShift] = sum;
        if (sum > score[best + kMaxShift]) best = d;
      }
      double refined = best;
      if (best > -kMaxShift && best < kMaxShift) {
        const double a = score[best - 1 + kMaxShift], b = score[best + kMaxShift], c = score[best + 1 + kMaxShift];
        if (a - 2 * b + c != 0) refined += 0.5 * (a - c) / (a - 2 * b + c);
      }
      octaves += refined / kSteps;
    }
    out.push_back(octaves);
    prev = cur;
  }
  return out;
}

double Rms(const AudioClip& clip, double t0, double t1) {
  const auto& s = clip.samples();
  const size_t a = static_cast<size_t>(t0 * clip.frequency()) * clip.channels();
  const size_t b = std::min(s.size(), static_cast<size_t>(t1 * clip.frequency()) * clip.channels());
  double e = 0;
  for (size_t i = a; i < b; ++i) e += s[i] * s[i];
  return b > a ? std::sqrt(e / (b - a)) : 0;
}

TEST(LaunchSoundRun, EnginePitchClimbsThroughTheGearsAndFallsAtEachShift) {
  const fs::path dir = fs::temp_directory_path() / ("djdrive-launch-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string wav = (dir / "launch.wav").string();
  const std::string cmd = std::string(DJDRIVE_EXE) + " --headless --scene TestTrack --seconds 13.5 --prefs " +
                          (dir / "p.db").string() + " --input " DJ_TEST_DATA "/fixtures/Launch.input.json --audio-out " +
                          wav + " 2>&1";
  std::string output;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output;
  }
  auto loaded = AudioClip::LoadFile(wav);
  fs::remove_all(dir);
  ASSERT_TRUE(loaded.ok()) << output;
  const AudioClip& clip = **loaded;

  const double rms = Rms(clip, 1, 13);
  std::printf("[ launch ] RMS %.4f over 1..13 s\n", rms);
  EXPECT_GT(rms, 0.02) << "the drive is close to silent";

  // The dominant frequency every 0.1 s, for the record.
  const double hop = 0.1, from = 0.6;
  std::string dominant;
  {
    const std::vector<double> f = DominantFrequencies(clip, 2 * hop);
    for (size_t i = static_cast<size_t>(from / (2 * hop)); i < f.size(); ++i) dominant += std::to_string(static_cast<int>(f[i])) + " ";
  }
  std::printf("[ launch ] dominant Hz every 0.2 s from %.1f s: %s\n", from, dominant.c_str());

  // The pitch every 0.1 s from the time W goes down. A shift is a fall of more than
  // 0.15 octave within 0.3 s that lasts; through each gear the pitch climbs.
  const std::vector<double> p = PitchTrack(clip, hop, from);
  auto time = [&](size_t i) { return from + hop * static_cast<double>(i); };
  std::vector<size_t> falls;
  for (size_t i = 3; i + 3 < p.size(); ++i) {
    const double before = std::max({p[i - 3], p[i - 2]});
    const bool stays = std::max({p[i + 1], p[i + 2], p[i + 3]}) < before - 0.12;
    if (p[i] < before - 0.15 && stays && (falls.empty() || i > falls.back() + 5)) falls.push_back(i);
  }
  std::string track, at;
  for (size_t i = 0; i < p.size(); i += 2) track += std::to_string(static_cast<int>(std::lround(100 * p[i]))) + " ";
  for (size_t i : falls) at += std::to_string(time(i)).substr(0, 4) + " s ";
  std::printf("[ launch ] pitch (1/100 octave) every 0.2 s: %s\n[ launch ] falls at %s\n", track.c_str(), at.c_str());
  // W at 0.5 s: the launch, then the shifts from first to second and second to third.
  ASSERT_GE(falls.size(), 2u) << track;
  for (size_t k = 0; k < falls.size(); ++k) {
    const size_t a = falls[k], b = k + 1 < falls.size() ? falls[k + 1] - 1 : p.size() - 1;
    const double start = *std::min_element(p.begin() + static_cast<long>(a), p.begin() + static_cast<long>(std::min(b, a + 3)) + 1);
    const double top = *std::max_element(p.begin() + static_cast<long>(a), p.begin() + static_cast<long>(b) + 1);
    EXPECT_GT(top - start, 0.2) << "gear from " << time(a) << " s to " << time(b) << " s\n" << track;
  }
}

}  // namespace
}  // namespace dj::test
