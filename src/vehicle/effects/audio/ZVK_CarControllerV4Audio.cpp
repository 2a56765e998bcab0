// ZVK_CarControllerV4 audio and cockpit: the vehicle's sound sources made at creation,
// the per-frame engine layer mix (one, two or three engine-speed layers with on- and
// off-throttle copies, plus idle), wind and brake, and the steering-wheel model that
// follows the steering input. The drivetrain mixes its own turbo, nitrous, blow-off,
// gear-shift and reversing sounds (ZVK_CarControllerV4Drivetrain.cpp); crash sounds are
// in effects/collision/.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Random.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/effects/audio/ZVK_EngineSoundMix.h"

namespace dj {

// Builds the vehicle's sound sources and remixes them from engine speed, throttle, road speed and
// braking. CreateAudios must run first, since Audio only adjusts sources that exist and skips null
// ones. Audio asks LayerWeights how strong each engine layer is, then splits that between the
// on-throttle source and its off-throttle copy. SteeringWheelUpdate is separate and turns the
// cockpit wheel model towards the steering input.
ZVK_EngineSoundMix::Weights ZVK_EngineSoundMix::LayerWeights(float engineRPM, float maxEngineRPM) {
  Weights w;
  // Without a positive limit there is no ratio to compute, so the weights stay zero and the
  // division is avoided.
  if (maxEngineRPM <= 0) return w;
  const float r = engineRPM / maxEngineRPM;
  if (engineRPM < maxEngineRPM / 2) {
    const float x = engineRPM / (maxEngineRPM / 2);
    w.low = Mathf::Clamp01(x);
    // With a limit of 8000, 2000 rev/min gives x = 0.5, so low is 0.5 and medium 0.25. Medium is
    // negative below a sixth of the limit, which is why the mix clamps it.
    w.medium = Mathf::Lerp(-0.5f, 1, x);
  } else {
    // At 6000 of 8000, r is 0.75: low is 0.4375, medium 0.625 and high 0.5.
    w.low = Mathf::Lerp(1, 0.25f, r);
    w.medium = Mathf::Lerp(1, 0.5f, r);
  }
  // The line runs from -1 to 1, so clamping keeps the high layer silent up to half the limit.
  w.high = Mathf::Clamp01(Mathf::Lerp(-1, 1, r));
  return w;
}

namespace {

/// The engine layers a vehicle of `type` has (idle aside).
struct LayerSet {
  bool low, medium;
};
// High is not listed because CreateAudios makes it for each type except Off.
LayerSet LayersOf(ZVK_CarControllerV4::AudioType type) {
  using T = ZVK_CarControllerV4::AudioType;
  return {type == T::TwoSource || type == T::ThreeSource, type == T::ThreeSource};
}

void SetSource(AudioSource* s, float volume, float pitch) {
  if (!s) return;
  s->volume = volume;
  s->pitch = pitch;
}

void PlayIfStopped(AudioSource* s) {
  if (s && !s->isPlaying()) s->Play();
}

}  // namespace

void ZVK_CarControllerV4::CreateAudios() {
  ZVK_Settings* settings = Settings();
  AudioMixerGroup* mixer = settings->audioMixer.get();
  SceneObject& owner = *gameObject();

  if (audioType != AudioType::Off) {
    const LayerSet layers = LayersOf(audioType);
    // An on-throttle layer and its off-throttle copy. Without authored off clips the
    // copy plays the on clip darkened by a low-pass filter.
    auto layer = [&](const char* onName, const char* offName, AudioClip* on, AudioClip* off, float maxDistance,
                     Ref<AudioSource>& onSource, Ref<AudioSource>& offSource) {
      onSource = NewAudioSource(mixer, owner, engineSoundPosition, onName, 5, maxDistance, 0, on, true, true, false);
      offSource = NewAudioSource(mixer, owner, engineSoundPosition, offName, 5, maxDistance, 0,
                                 autoCreateEngineOffSounds ? on : off, true, true, false);
      if (autoCreateEngineOffSounds) NewLowPassFilter(*offSource, 3000);
    };
    // The high layer is the one a OneSource vehicle relies on, so it is made whatever the layer
    // set says.
    layer("Engine Sound High AudioSource", "Engine Sound High Off AudioSource", engineClipHigh.get(),
          engineClipHighOff.get(), 50, engineSoundHigh, engineSoundHighOff);
    if (layers.medium)
      layer("Engine Sound Medium AudioSource", "Engine Sound Medium Off AudioSource", engineClipMed.get(),
            engineClipMedOff.get(), 50, engineSoundMed, engineSoundMedOff);
    if (layers.low)
      layer("Engine Sound Low AudioSource", "Engine Sound Low Off AudioSource", engineClipLow.get(),
            engineClipLowOff.get(), 25, engineSoundLow, engineSoundLowOff);
  }

  // From here on the sources do not depend on audioType, so even a vehicle set to Off has them.
  engineSoundIdle = NewAudioSource(mixer, owner, engineSoundPosition, "Engine Sound Idle AudioSource", 5, 25, 0,
                                   engineClipIdle.get(), true, true, false);
  reversingSound = NewAudioSource(mixer, owner, gearSoundPosition, "Reverse Sound AudioSource", 10, 50, 0,
                                  ReversingClip(), true, false, false);
  windSound = NewAudioSource(mixer, owner, windSoundPosition, "Wind Sound AudioSource", 1, 10, 0, WindClip(), true,
                             true, false);
  brakeSound = NewAudioSource(mixer, owner, "Brake Sound AudioSource", 1, 10, 0, BrakeClip(), true, true, false);
  if (useNOS)
    NOSSound = NewAudioSource(mixer, owner, exhaustSoundPosition, "NOS Sound AudioSource", 5, 10, 0.5f, NOSClip(), true,
                              false, false);
  // One source serves both fittings, so a vehicle with nitrous and turbo still gets a single one.
  // It starts without a clip.
  if (useNOS || useTurbo)
    blowSound = NewAudioSource(mixer, owner, exhaustSoundPosition, "NOS Blow", 1, 10, 0.5f, nullptr, false, false, false);
  if (useTurbo) {
    turboSound = NewAudioSource(mixer, owner, turboSoundPosition, "Turbo Sound AudioSource", 0.1f, 0.5f, 0,
                                TurboClip(), true, true, false);
    NewHighPassFilter(*turboSound, 10000, 10);
  }
}

void ZVK_CarControllerV4::Audio() {
  AudioSource* high = engineSoundHigh.get();
  AudioSource* med = engineSoundMed.get();
  AudioSource* low = engineSoundLow.get();
  AudioSource* idle = engineSoundIdle.get();

  // Volumes are zeroed before the main sources are stopped, and the return skips the rest of the
  // mix.
  if (audioType == AudioType::Off) {
    for (AudioSource* s : {high, engineSoundHighOff.get(), med, engineSoundMedOff.get(), low, engineSoundLowOff.get(), idle})
      SetSource(s, 0, 1);
    for (AudioSource* s : {low, med, high, idle})
      if (s && s->isPlaying()) s->Stop();
    return;
  }

  const ZVK_EngineSoundMix::Weights w = ZVK_EngineSoundMix::LayerWeights(engineRPM, maxEngineRPM);
  const float r = maxEngineRPM > 0 ? engineRPM / maxEngineRPM : 0.0f;
  // Throttle divides the volume between the two copies: at 0.75 the on layer gets 75% and the off
  // copy 25%, so together they add up to the layer's full share.
  const float t = Mathf::Clamp01(throttleInput);
  const float v = maxEngineSoundVolume;
  // A stopped engine forces the pitch to zero for the engine layers and the idle alike.
  const float pitch = Mathf::Lerp(minEngineSoundPitch, maxEngineSoundPitch, r) * (engineRunning ? 1.0f : 0.0f);

  if (audioType == AudioType::OneSource) {
    // With a single layer there is nothing to crossfade with, so the engine-speed weights are left
    // out and only throttle shapes the volume.
    SetSource(high, v * t, pitch);
    SetSource(engineSoundHighOff.get(), v * (1 - t), pitch);
  } else {
    SetSource(high, w.high * v * t, pitch);
    SetSource(low, Mathf::Clamp01(w.low) * v * t, pitch);
    SetSource(engineSoundHighOff.get(), w.high * v * (1 - t), pitch);
    SetSource(engineSoundLowOff.get(), Mathf::Clamp01(w.low) * v * (1 - t), pitch);
    PlayIfStopped(low);
    if (audioType == AudioType::ThreeSource) {
      SetSource(med, Mathf::Clamp01(w.medium) * v * t, pitch);
      SetSource(engineSoundMedOff.get(), Mathf::Clamp01(w.medium) * v * (1 - t), pitch);
      PlayIfStopped(med);
    }
  }
  // Idle fades as the engine revs up: at a quarter of the limit it plays at 75% of its volume, and
  // at the limit it is silent.
  SetSource(idle, Mathf::Lerp(engineRunning ? idleEngineSoundVolume : 0.0f, 0, r), pitch);
  // Sources stopped while audioType was Off are started again here once another type is chosen.
  PlayIfStopped(high);
  PlayIfStopped(idle);

  ZVK_Settings* settings = Settings();
  if (AudioSource* wind = windSound.get()) {
    // Rises in proportion to speed and is full from 300; at 150 it is half the configured maximum.
    wind->volume = Mathf::Clamp01(speed / 300) * settings->maxWindSoundVolume;
    wind->pitch = Random::Range(0.9f, 1.0f);
  }
  if (AudioSource* brake = brakeSound.get()) {
    float level = 0;
    const WheelCollider* fl = FrontLeftWheelCollider ? FrontLeftWheelCollider->GetWheelCollider() : nullptr;
    const WheelCollider* fr = FrontRightWheelCollider ? FrontRightWheelCollider->GetWheelCollider() : nullptr;
    // Brake noise needs forward travel and both front wheels. The brakeTorque test also keeps the
    // division below from dividing by zero.
    if (direction == 1 && fl && fr && brakeTorque > 0) {
      // With brakeTorque 2000 and 1000 on each front wheel, pedal is 2000 / 4000 = 0.5. At 25
      // rev/min on the left wheel the level is then a quarter of the maximum; a wheel at rest is
      // silent.
      const float pedal = Mathf::Clamp01((fl->brakeTorque + fr->brakeTorque) / (2 * brakeTorque));
      level = settings->maxBrakeSoundVolume * Mathf::Clamp01(pedal * Mathf::Clamp01(fl->rpm() / 50));
    }
    brake->volume = level;
  }
}

void ZVK_CarControllerV4::SteeringWheelUpdate() {
  SceneObject* wheel = SteeringWheel.get();
  if (!wheel) return;
  Transform& tr = wheel->transform();
  const Vector3 e = orgSteeringWheelRot.eulerAngles();
  // DeltaAngle takes the short way round, so 359.9995 degrees counts as near zero too.
  auto nearZero = [](float a) { return Mathf::Abs(Mathf::DeltaAngle(a, 0)) < 0.001f; };
  if (nearZero(e.x) && nearZero(e.y) && nearZero(e.z)) orgSteeringWheelRot = tr.localRotation();
  Vector3 axis = Vector3::forward();
  switch (steeringWheelRotateAround) {
    case SteeringWheelRotateAround::XAxis: axis = Vector3::right(); break;
    case SteeringWheelRotateAround::YAxis: axis = Vector3::up(); break;
    case SteeringWheelRotateAround::ZAxis: axis = Vector3::forward(); break;
  }
  // The turn is applied on top of the rest rotation, not the current one, so centred steering
  // leads back to rest. Input 0.5 with a steer angle of 40 and a multiplier of 3 gives -60
  // degrees.
  const Quaternion target =
      orgSteeringWheelRot * Quaternion::AngleAxis(steerInput * steerAngle * -steeringWheelAngleMultiplier, axis);
  // Covers a share of the remaining turn each frame, half of it in a 0.02 s frame, so the wheel
  // eases towards its target.
  tr.SetLocalRotation(Quaternion::Lerp(tr.localRotation(), target, Time::deltaTime() * 25));
}

// The renderer has a single lens-flare component (LensFlare, or a light with a flare
// asset), so a vehicle never carries an older kind of flare to convert.
void ZVK_CarControllerV4::CheckLensflares() {}

}  // namespace dj
