// ZVK_Core: package accessors, behaviour presets and the sound-source factory.
#include "vehicle/controller/ZVK_Core.h"

#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Registers the component type without fields of its own and supplies the helpers that vehicle
// components share. The accessors hand out shared instances and a cached controller found up the
// hierarchy. SetBehavior reads the selected preset from the settings and writes it into a
// controller, replacing some values and limiting others. The sound factory puts each source on its
// own object under a common holder; its two shorter overloads forward to the long one.
DJ_REGISTER(ZVK_Core) {}

ZVK_Settings* ZVK_Core::Settings() const { return ZVK_Settings::Instance(); }
ZVK_GroundMaterials* ZVK_Core::GroundMaterials() const { return ZVK_GroundMaterials::Instance(); }
ZVK_SceneManager* ZVK_Core::ZVKSceneManager() const { return ZVK_SceneManager::Instance(); }

// While the cached handle yields a controller, the hierarchy is not searched, so moving the object
// under another vehicle does not change the answer. A failed search leaves the handle null.
ZVK_CarControllerV4* ZVK_Core::CarController() {
  if (ZVK_CarControllerV4* c = carController_.get()) return c;
  carController_ = GetComponentInParent<ZVK_CarControllerV4>(true);
  return carController_.get();
}

void ZVK_Core::SetBehavior(ZVK_CarControllerV4& c) {
  ZVK_Settings::BehaviorType* b = ZVK_Settings::Instance()->selectedBehaviorType();
  if (!b) return;
  c.steeringHelper = b->steeringHelper;
  c.tractionHelper = b->tractionHelper;
  c.angularDragHelper = b->angularDragHelper;
  c.useSteeringLimiter = b->limitSteering;
  c.useSteeringSensitivity = b->steeringSensitivity;
  // Clamping keeps the controller's own tuning where the preset allows it: with a range of 0.5 to
  // 1, 0.7 stays and 0.3 becomes 0.5. The earlier value is not stored, so a later preset starts
  // from 0.5, not from 0.3.
  c.steeringSensitivityFactor = Mathf::Clamp(c.steeringSensitivityFactor, b->steeringSensitivityMinimum, b->steeringSensitivityMaximum);
  c.steeringType = b->steeringType;
  c.COMAssister = b->comAssister;
  // Tests the type assigned just above, so that assignment must come first. With another steering
  // type the controller keeps the curve it had.
  if (c.steeringType == ZVK_CarControllerV4::SteeringType::Curve) c.steerAngleCurve = b->steeringCurve;
  c.useCounterSteering = b->counterSteering;
  c.ABS = b->ABS;
  c.ESP = b->ESP;
  c.TCS = b->TCS;
  c.highspeedsteerAngle = Mathf::Clamp(c.highspeedsteerAngle, b->highSpeedSteerAngleMinimum, b->highSpeedSteerAngleMaximum);
  c.highspeedsteerAngleAtspeed =
      Mathf::Clamp(c.highspeedsteerAngleAtspeed, b->highSpeedSteerAngleAtspeedMinimum, b->highSpeedSteerAngleAtspeedMaximum);
  c.counterSteerInput = 0;
  c.counterSteeringFactor = Mathf::Clamp(c.counterSteeringFactor, b->counterSteeringMinimum, b->counterSteeringMaximum);
  c.steerHelperAngularVelStrength = Mathf::Clamp(c.steerHelperAngularVelStrength, b->steerHelperAngularVelStrengthMinimum,
                                                 b->steerHelperAngularVelStrengthMaximum);
  c.steerHelperLinearVelStrength = Mathf::Clamp(c.steerHelperLinearVelStrength, b->steerHelperLinearVelStrengthMinimum,
                                                b->steerHelperLinearVelStrengthMaximum);
  c.tractionHelperStrength =
      Mathf::Clamp(c.tractionHelperStrength, b->tractionHelperStrengthMinimum, b->tractionHelperStrengthMaximum);
  // Presets give anti-roll a lower bound and no upper one: with a minimum of 5000, 3000 is raised
  // and 8000 stays.
  c.antiRollFrontHorizontal = Mathf::Max(c.antiRollFrontHorizontal, b->antiRollFrontHorizontalMinimum);
  c.antiRollRearHorizontal = Mathf::Max(c.antiRollRearHorizontal, b->antiRollRearHorizontalMinimum);
  c.gearShiftingDelay = Mathf::Clamp(c.gearShiftingDelay, 0.0f, b->gearShiftingDelayMaximum);
  // Overwrites the body's drag instead of clamping it; a controller without a body skips this
  // step.
  if (Rigidbody* body = c.Rigid()) body->angularDrag = b->angularDrag;
  c.angularDragHelperStrength = Mathf::Clamp(c.angularDragHelperStrength, b->angularDragHelperMinimum, b->angularDragHelperMaximum);
}

AudioSource* ZVK_Core::NewAudioSource(AudioMixerGroup* mixer, SceneObject& owner, Vector3 localPosition,
                                      const std::string& name, float minDistance, float maxDistance, float volume,
                                      AudioClip* clip, bool loop, bool playNow, bool destroyAfterFinished) {
  Scene* scene = owner.scene();
  Transform* holder = owner.transform().Find("All Audio Sources");
  if (!holder) {
    SceneObject* h = scene->CreateObject("All Audio Sources", &owner.transform());
    // The zero local pose lays the holder's frame on the owner's, which the offset added to each
    // source below relies on.
    h->transform().SetLocalPosition(Vector3::zero());
    h->transform().SetLocalRotation(Quaternion::identity());
    holder = &h->transform();
  }
  SceneObject* o = scene->CreateObject(name, holder);
  o->transform().SetPositionAndRotation(owner.transform().position(), owner.transform().rotation());
  // Must follow the world placement, which would overwrite it. At the owner's origin the local
  // position is zero, so an offset of (0, 0, 2) ends up as local (0, 0, 2).
  o->transform().SetLocalPosition(o->transform().localPosition() + localPosition);
  auto* source = o->AddComponent<AudioSource>();
  if (mixer) source->outputAudioMixerGroup = mixer;
  source->minDistance = minDistance;
  source->maxDistance = maxDistance;
  source->volume = volume;
  source->clip = clip;
  source->loop = loop;
  source->dopplerLevel = 0.5f;
  source->spatialBlend = 1;
  if (playNow) source->Play();
  // Removes the whole object, not just the source, so the returned pointer must not be kept beyond
  // that. The delay ignores loop and playNow: a 2.5 s clip gives 2.5 s even when it loops or was
  // not started.
  if (destroyAfterFinished) Engine::Get().Destroy(o, clip ? clip->length() : 0.0f);
  return source;
}

AudioSource* ZVK_Core::NewAudioSource(SceneObject& owner, const std::string& name, float minDistance, float maxDistance,
                                      float volume, AudioClip* clip, bool loop, bool playNow, bool destroyAfterFinished) {
  return NewAudioSource(nullptr, owner, Vector3::zero(), name, minDistance, maxDistance, volume, clip, loop, playNow,
                        destroyAfterFinished);
}

AudioSource* ZVK_Core::NewAudioSource(AudioMixerGroup* mixer, SceneObject& owner, const std::string& name,
                                      float minDistance, float maxDistance, float volume, AudioClip* clip, bool loop,
                                      bool playNow, bool destroyAfterFinished) {
  return NewAudioSource(mixer, owner, Vector3::zero(), name, minDistance, maxDistance, volume, clip, loop, playNow,
                        destroyAfterFinished);
}

void ZVK_Core::NewLowPassFilter(AudioSource& source, float cutoff) {
  SceneObject* o = source.gameObject();
  auto* filter = o->GetComponent<AudioLowPassFilter>();
  // Reusing an existing filter lets repeated calls retune the source instead of stacking filters
  // on its object.
  if (!filter) filter = o->AddComponent<AudioLowPassFilter>();
  filter->cutoffFrequency = cutoff;
}

void ZVK_Core::NewHighPassFilter(AudioSource& source, float cutoff, float resonance) {
  SceneObject* o = source.gameObject();
  auto* filter = o->GetComponent<AudioHighPassFilter>();
  if (!filter) filter = o->AddComponent<AudioHighPassFilter>();
  filter->cutoffFrequency = cutoff;
  filter->highpassResonanceQ = resonance;
}

}  // namespace dj
