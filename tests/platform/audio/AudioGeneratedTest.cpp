// The sounds tools/soundgen writes at build time: every one the game names loads through
// the clip loader, is audible without clipping, and the music tracks are long stereo loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLoaders.h"

namespace dj::test {
namespace {

// Each table row is one sound: the test resolves its name to a path, loads the file, checks
// channels, rate and length, then walks through the samples for their RMS level and peak. SetUp
// registers the loaders and skips the case when the generated sounds have not been built. The
// files are read without an engine or an audio output, so these checks do not depend on OpenAL
// opening a device.
struct Expected {
  const char* name;
  int channels;
  float minSeconds, maxSeconds;
};

inline std::ostream& operator<<(std::ostream& o, const Expected& e) { return o << e.name; }

class GeneratedSounds : public ::testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    AudioLoaders::Register();
    // One sound answers for the whole set. If ui_click is found but the sound of a case is not,
    // that case fails at its load instead of being skipped.
    if (AudioLoaders::Resolve("audio/ui_click").empty())
      GTEST_SKIP() << "generated sounds are missing: build the dj_generated_sounds target first";
  }
};

TEST_P(GeneratedSounds, LoadAndAreAudibleWithoutClipping) {
  const Expected& e = GetParam();
  auto clip = AudioClip::LoadFile(AudioLoaders::Resolve(std::string("audio/") + e.name));
  ASSERT_TRUE(clip.ok()) << clip.error();
  // The reference points into the loaded result, which has to stay alive until the last check.
  const AudioClip& c = **clip;
  EXPECT_EQ(c.channels(), e.channels);
  EXPECT_EQ(c.frequency(), 44100);
  EXPECT_GE(c.length(), e.minSeconds);
  EXPECT_LE(c.length(), e.maxSeconds);
  // The sum is a double because a long stereo track adds up millions of small squares, 82 s giving
  // about 7.2 million, and a float total would lose them.
  double e2 = 0;
  float peak = 0;
  // Samples of both channels go into one sum and one peak, so a stereo track with a single silent
  // channel can still pass.
  for (float v : c.samples()) {
    e2 += v * v;
    peak = std::max(peak, std::abs(v));
  }
  // An RMS of 0.01 is 40 dB below full scale. The mean is taken over the whole file, so long
  // pauses lower it.
  EXPECT_GT(std::sqrt(e2 / c.samples().size()), 0.01) << "silent";
  // The limit leaves 5 percent below full scale, about 0.45 dB.
  EXPECT_LT(peak, 0.95f) << "too close to clipping";
}

// For the style tracks the range is narrower than a bar: 40 x 4 x 60 / 124 is 77.42 s, and a bar
// there lasts 1.94 s, so one lost or extra bar fails. A change of tempo or bar count needs a new
// range here. The names also become test names, so they must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, GeneratedSounds,
    ::testing::Values(Expected{"engine_idle", 1, 1, 3}, Expected{"engine_on_1000", 1, 1, 3},
                      Expected{"engine_off_1000", 1, 1, 3}, Expected{"engine_on_7000", 1, 1, 3},
                      Expected{"engine_off_7000", 1, 1, 3}, Expected{"engine_start", 1, 1, 4},
                      Expected{"gear_shift", 1, 0.1f, 1}, Expected{"turbo_whistle", 1, 1, 4},
                      Expected{"nitrous", 1, 1, 4}, Expected{"blowoff_1", 1, 0.2f, 2}, Expected{"blowoff_3", 1, 0.2f, 2},
                      Expected{"wind", 1, 2, 6}, Expected{"brake_squeal", 1, 1, 4}, Expected{"skid", 1, 1, 4},
                      Expected{"bump", 1, 0.1f, 1}, Expected{"crash_1", 1, 0.5f, 3}, Expected{"crash_3", 1, 0.5f, 3},
                      Expected{"flat_tyre", 1, 0.5f, 2}, Expected{"indicator", 1, 0.5f, 2}, Expected{"reversing", 1, 0.5f, 2},
                      Expected{"exhaust_pop_1", 1, 0.1f, 1}, Expected{"ui_click", 1, 0.02f, 0.5f},
                      Expected{"ui_confirm", 1, 0.1f, 1}, Expected{"ui_back", 1, 0.1f, 1}, Expected{"ui_error", 1, 0.1f, 1},
                      Expected{"ui_coin", 1, 0.1f, 1}, Expected{"win", 1, 1, 5}, Expected{"game_over", 1, 1, 5},
                      Expected{"star", 1, 0.3f, 2}, Expected{"fireworks_1", 1, 1, 5}, Expected{"cheer", 1, 2, 6},
                      Expected{"music_festival_lights", 2, 30, 60}, Expected{"music_neon_bazaar", 2, 30, 60},
                      Expected{"music_sparkle_drive", 2, 30, 60},
                      // The style tracks run whole bars: bars x 4 beats x 60 / BPM.
                      Expected{"music_house_party", 2, 77.2f, 77.7f},      // 40 bars at 124
                      Expected{"music_wobble_parade", 2, 82.0f, 82.5f},    // 48 at 140
                      Expected{"music_dhol_baraat", 2, 76.6f, 77.0f},      // 32 at 100
                      Expected{"music_neon_highway", 2, 73.6f, 74.1f},     // 32 at 104
                      Expected{"music_jungle_lanterns", 2, 77.0f, 77.5f},  // 56 at 174
                      Expected{"music_dembow_fiesta", 2, 79.8f, 80.2f}),   // 32 at 96
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dj::test
