// Source playback measured on the loopback output: pitch, volume, play/pause/stop and
// time, one-shots, and audio going on while the game is paused.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/audio/AudioMixerGroup.h"

namespace dj::test {
namespace {

using AudioSourcePlayback = AudioFixture;

// Each test drives sources with calls such as Play, Pause and Stop, steps the engine in ticks of
// 1/60 s with Run, and checks the state a source reports, in many cases together with the level or
// frequency of the recording. Checks placed straight after a call, with no Run between, demand
// that the state changes at once. Most time checks after a Run allow about 0.025 s, one and a half
// ticks. The closing test repeats the play-state rules on the silent output, where just the state
// is checked.
TEST_F(AudioSourcePlayback, PitchOnePointFivePlaysFasterAndHigher) {
  auto clip = Tone(440, 1.0);
  AudioSource* s = MakeSource(clip.get());
  s->pitch = 1.5f;
  s->Play();
  Run(0.6);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.9, 0.02);  // 0.6 s heard = 0.9 s of clip
  Run(0.1);
  EXPECT_FALSE(s->isPlaying()) << "a 1 s clip at pitch 1.5 lasts 0.667 s";
  Recording r = rec();
  EXPECT_NEAR(r.Frequency(0.1, 0.6), 660, 660 * 0.005);
  EXPECT_GT(r.Rms(0.60, 0.66), 0.1);
  EXPECT_LT(r.Rms(0.67, 0.70), 1e-3);
}

// A group volume of 0 is a valid setting, so a negative value marks a source without a group.
// Source and group volumes multiply, 0.5 * 0.5 giving 0.25, while a source volume of 2 counts as
// 1.
struct GainCase {
  const char* name;
  float volume;
  bool mute;
  float groupVolume;  // < 0: no mixer group
  double expected;    // amplitude ratio to the unchanged source
};
inline std::ostream& operator<<(std::ostream& o, const GainCase& c) { return o << c.name; }


class AudioSourceGain : public AudioFixture, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioSourceGain, ScalesTheAmplitude) {
  const GainCase& c = GetParam();
  auto clip = Tone(500, 1.0);
  AudioMixerGroup group;
  AudioSource* reference = MakeSource(clip.get(), "Reference");
  reference->Play();
  Run(0.5);
  reference->Stop();
  // The pause keeps the end of the reference tone out of the stretch that starts at t0.
  Run(0.1);
  double t0 = Now();
  AudioSource* s = MakeSource(clip.get());
  s->volume = c.volume;
  s->mute = c.mute;
  if (c.groupVolume >= 0) {
    group.volume = c.groupVolume;
    s->outputAudioMixerGroup = &group;
  }
  s->Play();
  Run(0.5);
  Recording r = rec();
  // Dividing by the reference cancels the tone's own RMS and any fixed gain of the output, which
  // leaves the volume settings.
  double ratio = r.Rms(t0 + 0.1, t0 + 0.4) / r.Rms(0.1, 0.4);
  EXPECT_NEAR(ratio, c.expected, 0.01);
  EXPECT_NEAR(r.Rms(t0 + 0.1, t0 + 0.4, 1) / r.Rms(0.1, 0.4, 1), c.expected, 0.01) << "right channel";
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceGain,
                         ::testing::Values(GainCase{"Half", 0.5f, false, -1, 0.5},
                                           GainCase{"Quarter", 0.25f, false, -1, 0.25},
                                           GainCase{"AboveOneIsClamped", 2.0f, false, -1, 1.0},
                                           GainCase{"Muted", 1.0f, true, -1, 0.0},
                                           GainCase{"GroupHalvesToo", 0.5f, false, 0.5f, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourcePlayback, TimeReturnsToZeroWhenAClipEnds) {
  auto clip = Tone(300, 0.5);
  AudioSource* s = MakeSource(clip.get());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Run(0.3);
  EXPECT_NEAR(s->time(), 0.3, 0.025);
  // 0.55 s have now run, past the end of the 0.5 s clip. The time must then be exactly 0, not the
  // clip's length.
  Run(0.25);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourcePlayback, PlayAfterPauseResumesAndPlayAfterStopRestarts) {
  auto clip = Tone(300, 2.0);
  AudioSource* s = MakeSource(clip.get());
  s->Play();
  Run(0.5);
  s->Pause();
  float held = s->time();
  EXPECT_NEAR(held, 0.5, 0.025);
  EXPECT_FALSE(s->isPlaying());
  double pausedAt = Now();
  Run(0.5);
  // Exact equality is meant: half a second of ticks must not move a paused clip at all.
  EXPECT_EQ(s->time(), held) << "a paused clip keeps its place";
  // The window opens 0.05 s after the pause because audio already queued may still be heard.
  EXPECT_LT(rec().Rms(pausedAt + 0.05, Now()), 1e-4) << "and is silent";

  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), held, 0.001) << "Play after Pause resumes";
  Run(0.25);
  EXPECT_NEAR(s->time(), held + 0.25, 0.025);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->Play();
  EXPECT_LT(s->time(), 0.001) << "Play after Stop starts from 0";
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.2, 0.025);
}

TEST_F(AudioSourcePlayback, PlayWhilePlayingRestartsAndUnPauseResumes) {
  auto clip = Tone(300, 2.0);
  AudioSource* s = MakeSource(clip.get());
  s->Play();
  Run(0.5);
  // Play on a running source starts over. The final 0.5 s tells the cases apart: 0.3 + 0.2 after
  // this restart, against 1.0 without it, or 0.2 if UnPause had restarted the clip.
  s->Play();
  EXPECT_LT(s->time(), 0.001);
  Run(0.3);
  s->Pause();
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.5, 0.03);
}

TEST_F(AudioSourcePlayback, LoopingClipWrapsAndSeekMovesThePosition) {
  auto clip = Tone(400, 0.25);
  AudioSource* s = MakeSource(clip.get());
  s->loop = true;
  s->Play();
  Run(1.1);
  EXPECT_TRUE(s->isPlaying());
  // 1.1 s hold four whole loops of 0.25 s and 0.1 s of the fifth.
  EXPECT_NEAR(s->time(), 0.1, 0.025);
  // The window spans the wrap at 1.0 s. A steady sine of amplitude 0.5 has an RMS of 0.354, and
  // 400 Hz fits 100 whole cycles into the clip, so its ends join smoothly.
  EXPECT_GT(rec().Rms(0.9, 1.05), 0.3) << "no gap at the loop point";
  // The flag is changed in mid-play and must still take effect: about 0.15 s of the current pass
  // remain, well within the next 0.3 s.
  s->loop = false;
  Run(0.3);
  EXPECT_FALSE(s->isPlaying()) << "turning loop off lets the clip end";

  auto longClip = Tone(400, 2.0);
  s->clip = longClip.get();
  // 1.5 s lies beyond the end of the old clip, so the longer one is assigned first.
  s->SetTime(1.5f);
  s->Play();
  EXPECT_NEAR(s->time(), 1.5, 0.001) << "time set while stopped is where Play starts";
  Run(0.2);
  s->SetTime(0.25f);
  EXPECT_NEAR(s->time(), 0.25, 0.001);
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.45, 0.025);
}

TEST_F(AudioSourcePlayback, LoopShorterThanABlockHasNoGaps) {
  // A tick covers 800 frames at 48000 Hz, so the clip wraps more than three times within each one.
  auto cycle = Level(0.2f, 0.005);  // 240 frames
  AudioSource* s = MakeSource(cycle.get());
  s->loop = true;
  s->Play();
  Run(1.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(s->time(), 0);
  EXPECT_LT(s->time(), 0.005);
  Recording r = rec();
  double lowest = 1;
  // Each step averages 1 ms, or 48 frames. A single silent frame would pull the mean from 0.2 to
  // about 0.196, below the limit.
  for (double t = 0.01; t < 0.99; t += 0.001) lowest = std::min(lowest, r.Mean(t, t + 0.001));
  EXPECT_GT(lowest, 0.199);
}

TEST_F(AudioSourcePlayback, OneShotsOverlapOnOneSource) {
  // Constant levels simply add up: 0.2 for the first shot alone, 0.2 + 0.1 while both sound from
  // 0.2 to 0.4 s, then 0.1 for the second until 0.6 s.
  auto shot = Level(0.2f, 0.4);
  // The source has no clip of its own, since a one-shot brings its clip with the call.
  AudioSource* s = MakeSource(nullptr);
  s->PlayOneShot(shot.get(), 1.0f);
  Run(0.2);
  double second = Now();
  s->PlayOneShot(shot.get(), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->activeVoiceCount(), 2);
  EXPECT_EQ(s->time(), 0) << "one-shots do not move the clip's time";
  Run(0.4);
  Recording r = rec();
  EXPECT_NEAR(r.Mean(0.05, 0.15), 0.2, 0.005);
  EXPECT_NEAR(r.Mean(second + 0.02, 0.38), 0.3, 0.005) << "both sound at once";
  EXPECT_NEAR(r.Mean(0.42, second + 0.38), 0.1, 0.005);
  Run(0.1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoiceCount(), 0);

  s->PlayOneShot(shot.get());
  s->PlayOneShot(shot.get());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoiceCount(), 0) << "Stop ends one-shots too";
}

TEST_F(AudioSourcePlayback, KeepsPlayingWhileTheGameIsPaused) {
  auto clip = Tone(300, 2.0);
  AudioSource* s = MakeSource(clip.get());
  s->Play();
  // Run passes unscaled time, so the audio has to advance by that and not by the scaled game time.
  // The scale is static and is set back to 1 for the tests that follow.
  Time::SetTimeScale(0);
  Run(0.5);
  Time::SetTimeScale(1);
  EXPECT_NEAR(s->time(), 0.5, 0.025);
  EXPECT_GT(rec().Rms(0.1, 0.5), 0.3);
}

TEST_F(AudioSourcePlayback, PlayOnAwakeIsOffUnlessAsked) {
  auto clip = Tone(300, 1.0);
  AudioSource* plain = MakeSource(clip.get());
  EXPECT_FALSE(plain->isPlaying());

  SceneObject* o = engine->activeScene().CreateObject("Jingle");
  // The object stays inactive until the clip and playOnAwake are set, so that activating it is
  // what starts the sound.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip.get();
  s->playOnAwake = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  SceneObject* copy = engine->Instantiate(*o);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying()) << "a copy plays on awake with its own voice";
  // The two voices belong to the original and its copy; the plain source never started.
  EXPECT_EQ(audio->activeVoiceCount(), 2);
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "a deactivated source stops";
}

TEST_F(AudioSourcePlayback, DestroyedSourceOrClipEndsItsVoices) {
  auto clip = Tone(300, 1.0);
  AudioSource* s = MakeSource(clip.get());
  // A looping voice does not end by itself, so a count of 0 can come just from destroying the
  // object.
  s->loop = true;
  s->Play();
  s->PlayOneShot(clip.get());
  Run(0.1);
  engine->Destroy(s->gameObject());
  Run(0.1);
  EXPECT_EQ(audio->activeVoiceCount(), 0);

  auto shortLived = Tone(300, 1.0);
  AudioSource* t = MakeSource(shortLived.get());
  t->Play();
  Run(0.1);
  // The source still points at the clip and is playing it when the clip is freed. Its voice must
  // end without a Stop from the caller.
  shortLived.reset();
  Run(0.1);
  EXPECT_FALSE(t->isPlaying());
  EXPECT_EQ(audio->activeVoiceCount(), 0);
}

// The same play-state rules hold on the silent output used when OpenAL cannot open.
class NullOutputPlayback : public AudioFixture {
 protected:
  // Open skips a test just when loopback was asked for and not obtained, so this fixture also runs
  // where OpenAL has no device.
  void SetUp() override { Open(AudioModule::Backend::Null); }
};

TEST_F(NullOutputPlayback, KeepsTimeLikeARealOutput) {
  ASSERT_EQ(audio->backend(), AudioModule::Backend::Null);
  auto clip = Tone(300, 1.0);
  AudioSource* s = MakeSource(clip.get());
  s->pitch = 2;
  s->Play();
  Run(0.25);
  // At pitch 2, 0.25 s of ticks cover 0.5 s of the clip. The other half needs 0.25 s more, which
  // the last Run of 0.3 s exceeds.
  EXPECT_NEAR(s->time(), 0.5, 0.03);
  s->Pause();
  Run(0.2);
  s->Play();
  EXPECT_NEAR(s->time(), 0.5, 0.03);
  Run(0.3);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

}  // namespace
}  // namespace dj::test
