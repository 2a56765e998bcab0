// ZVK_Core: the base of every vehicle-package component. Gives access to the package
// settings, the ground-material table, the scene manager and the owning vehicle
// controller, applies behaviour presets, and holds the package's sound-source factory.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class AudioLowPassFilter;
class AudioHighPassFilter;
class ZVK_Settings;
class ZVK_GroundMaterials;
class ZVK_SceneManager;
class ZVK_CarControllerV4;

class ZVK_Core : public Component {
  DJ_TYPE(ZVK_Core, Component)
 public:
  /// The package settings asset (never null; see ZVK_Settings::Instance).
  ZVK_Settings* Settings() const;
  /// The surface friction table (never null; see ZVK_GroundMaterials::Instance).
  ZVK_GroundMaterials* GroundMaterials() const;
  /// The scene manager singleton, created on first use.
  ZVK_SceneManager* ZVKSceneManager() const;
  /// The nearest controller up the hierarchy (self included), looked up on first use
  /// and cached; null when there is none (looked up again on the next call).
  ZVK_CarControllerV4* CarController();

  /// Applies the selected behaviour preset to `controller` (switches, steering model,
  /// clamps of its tuning into the preset's ranges). Nothing when no preset is selected.
  static void SetBehavior(ZVK_CarControllerV4& controller);

  // Sound-source factory. The source goes on a new object `name` under the owner's
  // "All Audio Sources" child (created when missing), at `localPosition` in the owner's
  // frame; doppler 0.5, fully 3D. With destroyAfterFinished the object is removed after
  // the clip's length (at once without a clip).
  static AudioSource* NewAudioSource(AudioMixerGroup* mixer, SceneObject& owner, Vector3 localPosition,
                                     const std::string& name, float minDistance, float maxDistance, float volume,
                                     AudioClip* clip, bool loop, bool playNow, bool destroyAfterFinished);
  static AudioSource* NewAudioSource(SceneObject& owner, const std::string& name, float minDistance, float maxDistance,
                                     float volume, AudioClip* clip, bool loop, bool playNow, bool destroyAfterFinished);
  static AudioSource* NewAudioSource(AudioMixerGroup* mixer, SceneObject& owner, const std::string& name,
                                     float minDistance, float maxDistance, float volume, AudioClip* clip, bool loop,
                                     bool playNow, bool destroyAfterFinished);
  /// Adds a low-pass filter to the source's object when it has none; sets its cutoff (Hz).
  static void NewLowPassFilter(AudioSource& source, float cutoff);
  /// Adds a high-pass filter when missing; sets cutoff (Hz) and resonance.
  static void NewHighPassFilter(AudioSource& source, float cutoff, float resonance);

 private:
  Ref<ZVK_CarControllerV4> carController_;
};

}  // namespace dj
