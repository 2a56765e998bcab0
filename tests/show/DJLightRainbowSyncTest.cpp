// DJLightRainbowSync on a scene built in code: one "DJLight" bulb, a music source whose
// clip is a second of silence followed by a second of loud bass, so the analysed
// spectrum is known: no bass, then full bass.
#include <gtest/gtest.h>

#include "ShowFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "show/DJLightGroupToggle.h"
#include "show/DJLightRainbowSync.h"

namespace dj::test {
namespace {

// Plays a known clip and compares the colour written to the bulb's material with the hue and level
// the sync component reports. The component acts during frames, so a test changes its settings,
// steps time, and then reads the results. SetUp runs no frame itself, which lets each test adjust
// speeds before the component's first one. Lights are found by tag, so the bulb is tagged while
// the scene is built.
class DJLightRainbow : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    // 96000 mono samples at 48000 per second make 2 s. The loop below fills just the second half,
    // with a 120 Hz tone.
    std::vector<float> samples(96000, 0.0f);
    for (size_t i = 48000; i < samples.size(); ++i)
      samples[i] = 0.3f * static_cast<float>(std::sin(2 * 3.14159265358979 * 120.0 * static_cast<double>(i) / 48000));
    clip = static_cast<AudioClip*>(Resources::Add("Show/SilenceThenBass", AudioClip::Create("bass", samples, 1, 48000)));

    SceneObject* bulbObject = Create("Bulb");
    bulbObject->SetTag("DJLight");
    bulbObject->AddComponent<MeshRenderer>()->SetSharedMaterial(Resources::Load<Material>("Show/Bulb"));
    // Read after the shared material is assigned, so the pointer belongs to the material the bulb
    // ends up with.
    bulb = bulbObject->GetComponent<MeshRenderer>()->material();
    music = Create("Music")->AddComponent<AudioSource>();
    music->clip = clip;
    sync = Create("Show")->AddComponent<DJLightRainbowSync>();
    sync->musicSource = music;
  }

  AudioClip* clip = nullptr;
  Material* bulb = nullptr;
  AudioSource* music = nullptr;
  DJLightRainbowSync* sync = nullptr;
};

TEST_F(DJLightRainbow, ColourFollowsTheHueAndTheOpacityFollowsTheBass) {
  sync->colorChangeSpeed = 60;  // k = 1 at 60 fps: the lights sit on the target each frame
  Frames(1);
  music->Play();
  Seconds(0.5);  // silence
  EXPECT_EQ(sync->level, 0);
  // A hue of 0.15 after half a second means 0.3 turns per second. At full saturation and value
  // that hue is roughly (1, 0.9, 0), a yellow.
  EXPECT_NEAR(sync->hue, 0.15f, 0.01f);
  Color expected = Color::HSVToRGB(sync->hue, 1, 1);
  expected.a = 0.2f;  // alphaMin
  EXPECT_TRUE(Color::Approximately(bulb->GetColor("_Color"), expected)) << bulb->GetColor("_Color").r;

  // Playback is now at about 1.3 s, well inside the tone that starts at 1 s. The level reaches
  // exactly 1, which puts the opacity at its upper end.
  Seconds(0.8);  // into the bass
  EXPECT_EQ(sync->level, 1);
  EXPECT_NEAR(bulb->GetColor("_Color").a, 1.0f, 1e-5f);
  expected = Color::HSVToRGB(sync->hue, 1, 1);
  EXPECT_NEAR(bulb->GetColor("_Color").r, expected.r, 1e-5f);
  EXPECT_NEAR(bulb->GetColor("_Color").g, expected.g, 1e-5f);
  EXPECT_NEAR(bulb->GetColor("_Color").b, expected.b, 1e-5f);
}

TEST_F(DJLightRainbow, HueWrapsAfterAFullTurn) {
  sync->hueShiftSpeed = 1.5f;
  // The clip lasts as long as the measurement, so it loops to keep the music from ending during
  // the last frames.
  music->loop = true;
  Frames(1);
  music->Play();
  int wraps = 0;
  float previous = sync->hue;
  for (int i = 0; i < 120; ++i) {  // 1.5 turns per second for 2 s: three turns
    Frames(1);
    ASSERT_GE(sync->hue, 0);
    ASSERT_LE(sync->hue, 1);
    // The hue only rises between wraps, so a drop marks one. Each frame adds 0.025, which makes 40
    // frames a turn. The third wrap falls on the last frame, where rounding decides whether it is
    // seen, hence 2 or 3.
    if (sync->hue < previous) ++wraps;
    previous = sync->hue;
  }
  EXPECT_GE(wraps, 2);
  EXPECT_LE(wraps, 3);
}

TEST_F(DJLightRainbow, LightsMoveTowardTheTargetByColorChangeSpeed) {
  Frames(1);
  music->Play();
  const Color before = bulb->GetColor("_Color");
  Frames(1);
  Color target = Color::HSVToRGB(sync->hue, 1, 1);
  target.a = 0.2f;
  // The default speed of 10 at 60 frames per second covers one sixth of the remaining distance in
  // a frame. From an opacity of 1 toward 0.2, one step would give about 0.867.
  const float k = 10.0f / 60;
  const Color after = bulb->GetColor("_Color");
  EXPECT_NEAR(after.r, before.r + (target.r - before.r) * k, 1e-5f);
  EXPECT_NEAR(after.g, before.g + (target.g - before.g) * k, 1e-5f);
  EXPECT_NEAR(after.a, before.a + (target.a - before.a) * k, 1e-5f);
}

// Each case starts from playing music with lights in motion, so a colour that stands still is
// caused by the case itself.
TEST_F(DJLightRainbow, PausedStoppedOrMissingMusicLeavesTheLightsExactlyAsTheyAre) {
  Frames(1);
  music->Play();
  Seconds(0.3);
  struct Case {
    const char* name;
    void (*apply)(DJLightRainbowSync&, AudioSource&);
  };
  const Case cases[] = {
      {"paused", [](DJLightRainbowSync&, AudioSource& m) { m.Pause(); }},
      {"stopped", [](DJLightRainbowSync&, AudioSource& m) { m.Stop(); }},
      {"no source", [](DJLightRainbowSync& s, AudioSource&) { s.musicSource = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply(*sync, *music);
    // Taken right after the change with no frame in between, so even a single further update would
    // be noticed.
    const Color colour = bulb->GetColor("_Color");
    const float hue = sync->hue;
    Seconds(0.5);
    EXPECT_EQ(bulb->GetColor("_Color"), colour);
    EXPECT_EQ(sync->hue, hue);
    // Restores the source and plays for a moment, so the next case does not inherit a stopped
    // state.
    sync->musicSource = music;
    music->Play();
    Seconds(0.1);
  }
}

// Toggle and sync write to the same material. The 0.8 s of playback lie in the silent part, so the
// opacity rises from 0 to the minimum of 0.2 and not further.
TEST_F(DJLightRainbow, PlayingMusicBringsBackBulbsTheToggleFadedOut) {
  Create("Toggle")->AddComponent<DJLightToggleButton>();
  Frames(1);
  EXPECT_EQ(bulb->GetColor("_Color").a, 0);  // the toggle starts its group off
  music->Play();
  Seconds(0.8);
  EXPECT_NEAR(bulb->GetColor("_Color").a, 0.2f, 0.01f);
}

}  // namespace
}  // namespace dj::test
