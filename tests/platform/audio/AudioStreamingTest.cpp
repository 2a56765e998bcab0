// Streaming voices: a steady mix of looping voices allocates nothing per frame (counted at
// the malloc level, so OpenAL's own allocations count), and the in-place ring streaming
// sounds exactly like queueing a buffer per block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/core/Transform.h"

namespace dj::test {
namespace {

/// Sets $DJ_AUDIO_REQUEUE for the outputs opened while it lives, then puts it back.
struct RequeueSwitch {
  explicit RequeueSwitch(bool on) {
    if (const char* e = std::getenv("DJ_AUDIO_REQUEUE")) before = e, had = true;
    if (on) setenv("DJ_AUDIO_REQUEUE", "1", 1);
    else unsetenv("DJ_AUDIO_REQUEUE");
  }
  ~RequeueSwitch() {
    if (had) setenv("DJ_AUDIO_REQUEUE", before.c_str(), 1);
    else unsetenv("DJ_AUDIO_REQUEUE");
  }
  std::string before;
  bool had = false;
};

class AudioStreaming : public AudioFixture {
 public:
  AudioSource* MakeSourceFor(AudioClip* clip) { return MakeSource(clip); }
};

/// The shape of a car's mix: stereo music, engine layers and road noise as 3D loops
/// that move and change pitch every frame, one of them filtered.
struct CarMix {
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<AudioSource*> moving;
  AudioListener* listener = nullptr;

  void Build(AudioStreaming& f, Engine& engine) {
    clips.push_back(Tone(220, 1.5, 0.2f, 44100, 2));  // music, 2D stereo
    for (int i = 0; i < 13; ++i) clips.push_back(Tone(90 + 37 * i, 0.4 + 0.13 * i, 0.05f, 44100));
    SceneObject* ears = engine.activeScene().CreateObject("Camera");
    listener = ears->AddComponent<AudioListener>();
    for (size_t i = 0; i < clips.size(); ++i) {
      AudioSource* s = f.MakeSourceFor(clips[i].get());
      s->loop = true;
      if (i > 0) {
        s->spatialBlend = 1;
        moving.push_back(s);
      }
      if (i == 3) s->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 2000;
      s->Play();
    }
  }
  /// Revs the engine layers and drives them past the listener.
  void Frame(int n) {
    for (size_t i = 0; i < moving.size(); ++i) {
      moving[i]->pitch = 0.8f + 0.6f * static_cast<float>((n + 7 * i) % 90) / 90;
      moving[i]->transform().SetPosition(Vector3(0.2f * (n % 200) - 20, 0, 3 + static_cast<float>(i)));
    }
  }
};

class AudioStreamingOutputs : public AudioStreaming, public ::testing::WithParamInterface<AudioModule::Backend> {
 protected:
  void SetUp() override { Open(GetParam()); }
};

TEST_P(AudioStreamingOutputs, SteadyLoopingVoicesAllocateNothingPerFrame) {
  CarMix mix;
  mix.Build(*this, *engine);
  audio->StopCapture();  // a recording into memory grows
  int frame = 0;
  for (; frame < 120; ++frame) {  // 2 s: past a turn of every voice's ring and its loop point
    mix.Frame(frame);
    engine->Tick(1.0 / 60);
  }
  ASSERT_EQ(audio->activeVoiceCount(), 14);
  AllocationCounter counter(4);
  counter.Start();
  for (; frame < 360; ++frame) {
    mix.Frame(frame);
    engine->Tick(1.0 / 60);
  }
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << audio->backendName() << "\n" << counter.Traces();
  EXPECT_EQ(audio->activeVoiceCount(), 14);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioStreamingOutputs,
                         ::testing::Values(AudioModule::Backend::Loopback, AudioModule::Backend::Null),
                         [](const auto& info) {
                           return std::string(info.param == AudioModule::Backend::Null ? "Null" : "Loopback");
                         });

/// Plays a script touching every way a voice is fed (loops wrapping, clips ending, a
/// restart, one-shots, pause, seek, pitch and filter changes) and returns the recording
/// with the source times read along the way.
std::vector<float> PlayScript(AudioStreaming& f, Engine& engine, AudioModule& audio, std::vector<float>& times) {
  CarMix mix;
  mix.Build(f, engine);
  auto hit = Tone(660, 0.3, 0.3f, 44100);
  auto speech = Tone(500, 0.7, 0.3f, 48000, 2);
  AudioSource* once = f.MakeSourceFor(speech.get());
  auto announcement = Tone(300, 2.5, 0.3f, 44100);  // longer than a ring: ends after wrapping
  f.MakeSourceFor(announcement.get())->Play();
  for (int n = 0; n < 300; ++n) {
    mix.Frame(n);
    if (n == 10 || n == 100) once->Play();  // ends on its own; the second plays it again
    if (n % 45 == 20) mix.moving[2]->PlayOneShot(hit.get(), 0.8f);
    if (n == 60) mix.moving[4]->Pause();
    if (n == 95) mix.moving[4]->UnPause();
    if (n == 150) mix.moving[5]->SetTime(0.25f);
    if (n == 170) mix.moving[7]->Stop();
    if (n == 175) mix.moving[7]->Play();
    if (n == 200) mix.moving[2]->gameObject()->GetComponent<AudioLowPassFilter>()->SetEnabled(false);
    if (n == 210) mix.moving[6]->pitch = 3.5f;
    engine.Tick(1.0 / 60);
    if (n % 30 == 0)
      for (AudioSource* s : mix.moving) times.push_back(s->time());
  }
  return audio.captured();
}

TEST_F(AudioStreaming, InPlaceRingSoundsExactlyLikeRequeueing) {
  std::vector<float> played[2], times[2];
  for (int requeue = 0; requeue < 2; ++requeue) {
    RequeueSwitch mode(requeue == 1);
    Open(AudioModule::Backend::Loopback);
    if (IsSkipped()) return;
    EXPECT_EQ(audio->backendName().find("requeueing") != std::string::npos, requeue == 1) << audio->backendName();
    played[requeue] = PlayScript(*this, *engine, *audio, times[requeue]);
  }
  ASSERT_EQ(played[0].size(), played[1].size());
  ASSERT_GT(rec().Rms(0, 5), 0.01) << "the script makes sound";
  size_t differ = 0, first = played[0].size();
  for (size_t i = 0; i < played[0].size(); ++i)
    if (played[0][i] != played[1][i]) {
      ++differ;
      first = std::min(first, i);
    }
  EXPECT_EQ(differ, 0u) << "first at output frame " << first / 2;
  EXPECT_EQ(times[0], times[1]);
}

}  // namespace
}  // namespace dj::test
