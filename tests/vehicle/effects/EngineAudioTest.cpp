// Engine sound: the sources each audio type makes, and the layer mix heard on the
// loopback output at idle, mid and high engine speed. Each layer of the sample car
// (three engine-speed layers with on- and off-throttle copies, plus idle) is given a sine
// of its own frequency, so the recording shows every layer's volume and pitch.
#include <algorithm>
#include <set>

#include "VehicleAudioFixture.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "vehicle/effects/audio/ZVK_EngineSoundMix.h"

namespace dj::test {
namespace {

using AudioType = ZVK_CarControllerV4::AudioType;

std::set<std::string> SourceNames(ZVK_CarControllerV4& car) {
  std::set<std::string> names;
  if (Transform* holder = car.transform().Find("All Audio Sources"))
    for (int i = 0; i < holder->childCount(); ++i) names.insert(holder->GetChild(i)->gameObject()->name());
  return names;
}

class EngineAudio : public VehicleAudioFixture {
 protected:
  /// The sample car with `type`, floating still (kinematic) so only the engine is heard.
  ZVK_CarControllerV4* Car(AudioType type, bool autoOff = false) {
    auto* prefab = Templates::Get("Vehicles/SampleCar")->GetComponent<ZVK_CarControllerV4>();
    prefab->audioType = type;
    prefab->autoCreateEngineOffSounds = autoOff;
    ZVK_CarControllerV4* car = SpawnCar({0, 0, 0});  // at the listener (none: the origin)
    car->Rigid()->isKinematic = true;
    car->externalController = true;  // the test sets the pedals itself
    // The mix settings the expected figures are worked out for (the defaults).
    car->maxEngineRPM = 7000;
    car->minEngineSoundPitch = 0.75f;
    car->maxEngineSoundPitch = 1.75f;
    car->maxEngineSoundVolume = 0.85f;
    car->idleEngineSoundVolume = 0.85f;
    return car;
  }
};

// Which sources each audio type makes, and what the off-throttle copies play.
TEST_F(EngineAudio, EachAudioTypeMakesItsLayersAndTheOffCopiesAreFilteredOnlyWhenMadeFromTheOnClips) {
  const std::set<std::string> common = {"Engine Sound Idle AudioSource", "Reverse Sound AudioSource",
                                        "Wind Sound AudioSource", "Brake Sound AudioSource"};
  const std::string high = "Engine Sound High AudioSource", highOff = "Engine Sound High Off AudioSource";
  const std::string med = "Engine Sound Medium AudioSource", medOff = "Engine Sound Medium Off AudioSource";
  const std::string low = "Engine Sound Low AudioSource", lowOff = "Engine Sound Low Off AudioSource";
  struct Case {
    AudioType type;
    std::set<std::string> engine;
  };
  const Case cases[] = {
      {AudioType::OneSource, {high, highOff}},
      {AudioType::TwoSource, {high, highOff, low, lowOff}},
      {AudioType::ThreeSource, {high, highOff, med, medOff, low, lowOff}},
      {AudioType::Off, {}},
  };
  for (const Case& c : cases) {
    for (bool autoOff : {false, true}) {
      SCOPED_TRACE(std::string(EnumName(c.type)) + (autoOff ? " with" : " without") + " automatic off sounds");
      ZVK_CarControllerV4* car = Car(c.type, autoOff);
      std::set<std::string> expected = common;
      expected.insert(c.engine.begin(), c.engine.end());
      EXPECT_EQ(SourceNames(*car), expected);
      struct Pair {
        AudioSource *on, *off;
        AudioClip* offClip;
      };
      for (const Pair& p : {Pair{car->engineSoundHigh.get(), car->engineSoundHighOff.get(), car->engineClipHighOff.get()},
                            Pair{car->engineSoundMed.get(), car->engineSoundMedOff.get(), car->engineClipMedOff.get()},
                            Pair{car->engineSoundLow.get(), car->engineSoundLowOff.get(), car->engineClipLowOff.get()}}) {
        if (!p.on) continue;
        ASSERT_TRUE(p.off);
        auto* filter = p.off->gameObject()->GetComponent<AudioLowPassFilter>();
        if (autoOff) {
          EXPECT_EQ(p.off->clip.get(), p.on->clip.get());
          ASSERT_TRUE(filter);
          EXPECT_FLOAT_EQ(filter->cutoffFrequency, 3000);
        } else {
          EXPECT_EQ(p.off->clip.get(), p.offClip);
          EXPECT_FALSE(filter);
        }
        EXPECT_TRUE(p.on->loop);
        EXPECT_FLOAT_EQ(p.on->spatialBlend, 1);
      }
      Engine::Get().Destroy(car->gameObject());
      Frames(1);
    }
  }
}

TEST(EngineSoundMix, LayerWeightsAtTheQuarterHalfAndFullLimit) {
  struct Case {
    float rpm, low, medium, high;
  };
  // Limit 8000: a quarter, just under half, half, three quarters, the limit.
  const Case cases[] = {{2000, 0.5f, 0.25f, 0}, {3999, 1, 1, 0}, {4000, 0.625f, 0.75f, 0},
                        {6000, 0.4375f, 0.625f, 0.5f}, {8000, 0.25f, 0.5f, 1}, {0, 0, -0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    const auto w = ZVK_EngineSoundMix::LayerWeights(c.rpm, 8000);
    EXPECT_NEAR(w.low, c.low, 1e-3f);
    EXPECT_NEAR(w.medium, c.medium, 1e-3f);
    EXPECT_NEAR(w.high, c.high, 1e-3f);
  }
}

// The sample car's three-layer mix on the loopback output.
TEST_F(EngineAudio, LayersAreHeardAtTheirMixedVolumesAndThePitchOfTheEngineSpeed) {
  ZVK_CarControllerV4* car = Car(AudioType::ThreeSource);
  struct Layer {
    AudioSource* source;
    int hz;
  };
  const Layer layers[7] = {{car->engineSoundLow.get(), 110},  {car->engineSoundLowOff.get(), 130},
                           {car->engineSoundMed.get(), 170},  {car->engineSoundMedOff.get(), 190},
                           {car->engineSoundHigh.get(), 230}, {car->engineSoundHighOff.get(), 250},
                           {car->engineSoundIdle.get(), 290}};
  for (const Layer& l : layers) {
    ASSERT_TRUE(l.source);
    l.source->clip = Sine(l.hz);
    l.source->Play();
  }

  struct Case {
    const char* name;
    float rpm, throttle, pitch;
    float volume[7];  // low, low off, medium, medium off, high, high off, idle
  };
  // Limit 7000, pitch 0.75..1.75, layer volume 0.85, idle 0.85.
  const Case cases[] = {
      {"idle, full throttle", 800, 1, 0.8642857f, {0.194286f, 0, 0, 0, 0, 0, 0.752857f}},
      {"mid, half throttle", 3500, 0.5f, 1.25f, {0.265625f, 0.265625f, 0.31875f, 0.31875f, 0, 0, 0.425f}},
      {"high, off throttle", 6650, 0, 1.70f, {0, 0.244375f, 0, 0.44625f, 0, 0.765f, 0.0425f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car->OverrideRPM(c.rpm);
    car->throttleInput = c.throttle;
    Seconds(0.6f);
    // Every audible layer comes out with the same gain per unit of volume (they sit at
    // one place); silent ones are not heard.
    double gain = 0;
    for (int i = 0; i < 7; ++i)
      if (c.volume[i] > 0) gain = std::max(gain, Amplitude(layers[i].hz * c.pitch, 0.4) / (0.5 * c.volume[i]));
    ASSERT_GT(gain, 0.2);
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(layers[i].source->gameObject()->name());
      EXPECT_NEAR(layers[i].source->pitch, c.pitch, 1e-4f);
      const double heard = Amplitude(layers[i].hz * c.pitch, 0.4) / (0.5 * gain);
      EXPECT_NEAR(heard, c.volume[i], 0.1 * c.volume[i] + 0.01);
    }
    // The pitch is heard: the idle layer's tone sits at its frequency times the pitch.
    const double f = layers[6].hz * c.pitch;
    EXPECT_NEAR(Peak(f * 0.95, f * 1.05, 0.4), f, f * 0.005);
  }
}

TEST_F(EngineAudio, AStoppedEngineHasPitchZeroAndNoIdleAndTheOffTypeIsSilent) {
  ZVK_CarControllerV4* car = Car(AudioType::ThreeSource);
  car->KillEngine();
  car->OverrideRPM(3000);
  Frames(2);
  for (AudioSource* s : {car->engineSoundLow.get(), car->engineSoundMed.get(), car->engineSoundHigh.get(),
                         car->engineSoundLowOff.get(), car->engineSoundMedOff.get(), car->engineSoundHighOff.get(),
                         car->engineSoundIdle.get()})
    EXPECT_FLOAT_EQ(s->pitch, 0) << s->gameObject()->name();
  EXPECT_FLOAT_EQ(car->engineSoundIdle->volume, 0);

  ZVK_CarControllerV4* quiet = Car(AudioType::Off);
  Engine::Get().Destroy(car->gameObject());
  quiet->OverrideRPM(5000);
  quiet->throttleInput = 1;
  Seconds(0.5f);
  const size_t before = audio->captured().size();
  Seconds(0.5f);
  double e = 0;
  for (size_t i = before; i < audio->captured().size(); ++i) e += audio->captured()[i] * audio->captured()[i];
  EXPECT_LT(std::sqrt(e / std::max<size_t>(1, audio->captured().size() - before)), 1e-4);
  EXPECT_FALSE(quiet->engineSoundIdle->isPlaying());
  EXPECT_FLOAT_EQ(quiet->engineSoundIdle->pitch, 1);
}

TEST_F(EngineAudio, OneSourceSplitsTheHighLayerByThrottle) {
  ZVK_CarControllerV4* car = Car(AudioType::OneSource);
  for (float t : {0.0f, 0.25f, 1.0f}) {
    car->OverrideRPM(5000);
    car->throttleInput = t;
    Frames(2);
    EXPECT_NEAR(car->engineSoundHigh->volume, 0.85f * t, 1e-4f);
    EXPECT_NEAR(car->engineSoundHighOff->volume, 0.85f * (1 - t), 1e-4f);
    EXPECT_NEAR(car->engineSoundHigh->pitch, 0.75f + 5000.0f / 7000, 1e-4f);
  }
}

}  // namespace
}  // namespace dj::test
