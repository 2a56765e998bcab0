// Low- and high-pass filters on a source's object, measured on the recorded output
// against the same tone unfiltered.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioLowPassFilter.h"

namespace dj::test {
namespace {

// Each case plays one tone twice in the same engine, first plain and then through a filter
// component, and compares the levels of the two stretches of a single recording in decibels.
// Dividing by the plain stretch leaves just the filter's effect. A last test switches a filter off
// in mid-tone and compares the level before and after.
struct FilterCase {
  const char* name;
  bool lowPass;      // else high-pass
  float cutoff;      // Hz
  float q;           // high-pass resonance
  double toneHz;     // in the clip
  float pitch;
  double minDb, maxDb;  // change of level against the unfiltered tone
};
// GoogleTest prints a failing parameter with this operator.
inline std::ostream& operator<<(std::ostream& o, const FilterCase& c) { return o << c.name; }


class AudioFilters : public AudioFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AudioFilters, ShapeWhatIsHeard) {
  const FilterCase& c = GetParam();
  // The tone is quiet to leave room for resonance: a gain of 21 dB is a factor of about 11.2,
  // which lifts 0.05 to 0.56, still below full scale.
  auto clip = Tone(c.toneHz, 1.0, 0.05f);
  AudioSource* plain = MakeSource(clip.get(), "Plain");
  plain->pitch = c.pitch;
  plain->Play();
  Run(0.5);
  // The clip has half a second left, which would otherwise mix into the filtered stretch.
  plain->Stop();
  double t0 = Now();
  AudioSource* s = MakeSource(clip.get(), "Filtered");
  s->pitch = c.pitch;
  if (c.lowPass) {
    s->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = c.cutoff;
  } else {
    auto* hp = s->gameObject()->AddComponent<AudioHighPassFilter>();
    hp->cutoffFrequency = c.cutoff;
    hp->highpassResonanceQ = c.q;
  }
  s->Play();
  Run(0.5);
  Recording r = rec();
  // Both windows skip the first 0.2 s after Play, so the start of a tone does not count.
  double db = Db(r.Rms(t0 + 0.2, t0 + 0.45) / r.Rms(0.2, 0.45));
  EXPECT_GE(db, c.minDb);
  EXPECT_LE(db, c.maxDb);
}

// In the pitched case 3000 Hz at pitch 2 is heard as 6000 Hz and must be cut like the first case;
// filtered before the pitch change it would sit right at the cutoff. A textbook second-order
// high-pass has a gain of Q at its cutoff, so 10 gives 20 dB, inside the range of 15 to 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioFilters,
    ::testing::Values(
        FilterCase{"LowPassCutsSixKilohertz", true, 3000, 1, 6000, 1, -60, -20},
        FilterCase{"LowPassKeepsFiveHundredHertz", true, 3000, 1, 500, 1, -0.5, 0.5},
        FilterCase{"LowPassActsOnThePitchedTone", true, 3000, 1, 3000, 2, -60, -20},
        FilterCase{"HighPassCutsOneKilohertz", false, 10000, 10, 1000, 1, -100, -30},
        FilterCase{"HighPassResonatesAtItsCutoff", false, 10000, 10, 10000, 1, 15, 21},
        FilterCase{"FlatHighPassKeepsHighTones", false, 1000, 0.7071f, 8000, 1, -0.5, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, DisablingAFilterLetsTheToneThrough) {
  auto clip = Tone(6000, 2.0, 0.05f);
  AudioSource* s = MakeSource(clip.get());
  auto* lp = s->gameObject()->AddComponent<AudioLowPassFilter>();
  lp->cutoffFrequency = 3000;
  s->Play();
  Run(0.5);
  lp->SetEnabled(false);
  Run(0.7);
  Recording r = rec();
  // 0.05 * 0.707 is the RMS of the unfiltered sine, about 0.035. The last factor asks for a cut of
  // at least 20 dB.
  EXPECT_LT(r.Rms(0.2, 0.45), 0.05 * 0.707 * 0.1);
  EXPECT_NEAR(r.Rms(0.9, 1.15), 0.05 * 0.707, 0.002) << "the change is heard within the queued lead";
}

}  // namespace
}  // namespace dj::test
