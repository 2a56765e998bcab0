// 3D sources heard from the listener on the camera object: side, distance roll-off,
// the listener's turn, and the doppler shift of a moving source.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"

namespace dj::test {
namespace {

// The tests place fully spatial sources around a listener on the camera object, move the source or
// turn the listener between runs, and compare time windows of one recording. The windows open at
// least 0.1 s after each change, so they measure the settled sound. The doppler test instead moves
// its source before every tick and measures frequency, which the rising level of an approaching
// source does not disturb.
class AudioSpatial : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // A skip inside Open returns from Open alone, and SetUp goes on. The engine is null then, so
    // the camera must not be created.
    if (IsSkipped()) return;
    camera = engine->activeScene().CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
  }
  AudioSource* Place(AudioClip* clip, Vector3 at) {
    AudioSource* s = MakeSource(clip);
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 500;
    s->transform().SetPosition(at);
    return s;
  }
  SceneObject* camera = nullptr;
};

TEST_F(AudioSpatial, SourceOnTheRightIsLouderOnTheRightUntilTheListenerTurns) {
  auto clip = Tone(500, 2.0);
  AudioSource* s = Place(clip.get(), {5, 0, 0});
  s->Play();
  Run(0.3);
  // A half turn about the vertical axis brings the source at +x from the right ear to the left.
  camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
  Run(0.3);
  Recording r = rec();
  EXPECT_GT(r.Rms(0.1, 0.25, 1), 2 * r.Rms(0.1, 0.25, 0));
  EXPECT_GT(r.Rms(0.45, 0.55, 0), 2 * r.Rms(0.45, 0.55, 1)) << "after turning round it is on the left";
}

TEST_F(AudioSpatial, LevelFallsWithDistanceBeyondTheMinimum) {
  auto clip = Tone(500, 2.0);
  AudioSource* s = Place(clip.get(), {0, 0, 2});
  s->Play();
  Run(0.3);
  s->transform().SetPosition({0, 0, 8});
  Run(0.3);
  s->transform().SetPosition({0, 0, 0.5f});
  Run(0.3);
  Recording r = rec();
  double at2 = r.Rms(0.1, 0.25), at8 = r.Rms(0.45, 0.55), inside = r.Rms(0.7, 0.85);
  // With a minimum distance of 1 the levels are 1/2 at 2 m and 1/8 at 8 m, a ratio of 0.25. At 0.5
  // m the level stops at 1, twice that at 2 m, and does not rise to 2.
  EXPECT_NEAR(at8 / at2, 0.25, 0.02) << "min / distance";
  EXPECT_NEAR(inside / at2, 2.0, 0.1) << "full level inside the minimum distance";
}

struct DopplerCase {
  float level;
  double expectedRatio;  // heard / emitted frequency
};
inline std::ostream& operator<<(std::ostream& o, const DopplerCase& c) { return o << "doppler level " << c.level; }


class AudioDoppler : public AudioSpatial, public ::testing::WithParamInterface<DopplerCase> {};

TEST_P(AudioDoppler, ApproachingSourceSoundsHigher) {
  auto clip = Tone(500, 3.0);
  AudioSource* s = Place(clip.get(), {0, 0, 60});
  s->dopplerLevel = GetParam().level;
  s->Play();
  // 34.33 m/s towards the listener (a tenth of the speed of sound).
  for (int i = 0; i < 60; ++i) {
    // The test sets no velocity, just a new position of about 0.57 m nearer per tick. The source
    // ends near 25.7 m and so never passes the listener, which would lower the tone.
    s->transform().SetPosition({0, 0, 60 - 34.33f * (i + 1) / 60});
    engine->Tick(1.0 / 60);
  }
  EXPECT_NEAR(rec().Frequency(0.3, 0.9) / 500, GetParam().expectedRatio, 0.004);
}

// Closing in at a tenth of the speed of sound raises the tone by 1 / (1 - 0.1), from 500 to about
// 556 Hz. Level 0.5 counts half the speed, 1 / 0.95, and level 0 leaves the tone unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, AudioDoppler,
                         ::testing::Values(DopplerCase{0, 1.0}, DopplerCase{0.5f, 1 / 0.95}, DopplerCase{1, 1 / 0.9}));

}  // namespace
}  // namespace dj::test
