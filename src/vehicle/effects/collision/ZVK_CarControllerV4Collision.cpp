// ZVK_CarControllerV4 collisions: the player-collision event, the damage hand-over, the
// crash sound, impact sparks when a contact begins and scratch sparks while it lasts.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/math/Random.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

namespace {

// Handles contacts in three stages. A hard enough hit raises the player event, then passes the
// damage filter before it causes damage, a crash sound and one burst of sparks. While contact
// lasts, scratch sparks are lit per contact point, and they are stopped when it ends. Impact and
// scratch sparks come from two separate pools, each filled on first need and reused afterwards.
bool InFilter(const ZVK_Damage& damage, const Collision& collision) {
  const SceneObject* other = collision.gameObject;
  return other && damage.damageFilter.Contains(other->layer());
}

void SetEmission(ParticleSystem* p, bool on) {
  if (p) p->emission.enabled = on;
}

}  // namespace

// Fills a pool with silent spark systems. Copies that fail to appear or have no particle system
// are skipped, so the list can end up shorter than maximumContactSparkle.
void ZVK_CarControllerV4::CreateSparks(SceneObject& prefab, std::vector<Ref<ParticleSystem>>& list) {
  Transform* holder = transform().Find("All Contact Particles");
  for (int i = 0; i < maximumContactSparkle; ++i) {
    SceneObject* spark = Engine::Get().Instantiate(prefab, transform().position(), Quaternion::identity(), holder);
    if (!spark) continue;
    ParticleSystem* p = spark->GetComponent<ParticleSystem>();
    if (!p) continue;
    // Emission stays off until a contact claims the system.
    SetEmission(p, false);
    list.emplace_back(p);
  }
}

void ZVK_CarControllerV4::OnCollisionEnter(const Collision& collision) {
  // Hits slower than 5 are ignored entirely. The contact count check is also what makes
  // GetContact(0) valid further down.
  if (collision.contactCount < 1 || collision.relativeVelocity.magnitude() < 5) return;
  if (OnZVKPlayerCollision.count() > 0) {
    // Raised before the layer filter, so listeners also hear of hits on objects that cause no
    // damage, but only for the active player's vehicle.
    ZVK_SceneManager* manager = ZVKSceneManager();
    if (manager && manager->activePlayerVehicle.get() == this) OnZVKPlayerCollision.Raise(this, collision);
  }
  if (!InFilter(damage, collision)) return;

  if (useDamage) {
    // Damage is set up on the first hit that needs it; the controller link shows whether that has
    // happened.
    if (!damage.carController) damage.Initialize(*this);
    damage.OnCollision(collision);
  }

  ZVK_Settings* settings = Settings();
  const float impulse = collision.impulse.magnitude();
  if (useCollisionAudio && !settings->crashClips.empty()) {
    AudioClip* clip =
        settings->crashClips[static_cast<size_t>(Random::Range(0, static_cast<int>(settings->crashClips.size())))].get();
    // Loudness grows with the impulse: 5000 gives half of the configured maximum.
    crashSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), "Crash Sound AudioSource", 5, 20,
                                settings->maxCrashSoundVolume * impulse / 10000, clip, false, true, true);
  }

  if (useCollisionParticles) {
    if (SceneObject* prefab = contactSparkle(); prefab && contactSparkeList.empty()) CreateSparks(*prefab, contactSparkeList);
    for (const Ref<ParticleSystem>& ref : contactSparkeList) {
      ParticleSystem* p = ref.get();
      // Takes the first idle system and stops at the break, so one hit uses one system. If the
      // whole pool is busy, the hit shows no new sparks.
      if (!p || p->isPlaying()) continue;
      p->transform().SetPosition(collision.GetContact(0).point);
      p->emission.rateOverTimeMultiplier = impulse / 500;
      SetEmission(p, true);
      p->Play();
      break;
    }
  }
}

void ZVK_CarControllerV4::OnCollisionStay(const Collision& collision) {
  // Scraping counts from a relative speed of 2, lower than the 5 needed for an impact. Slower
  // contact falls through to the end, where scratch emission is switched off.
  if (collision.contactCount > 0 && collision.relativeVelocity.magnitude() >= 2) {
    if (!InFilter(damage, collision) || !useCollisionParticles) return;
    if (SceneObject* prefab = scratchSparkle(); prefab && scratchSparkeList.empty()) CreateSparks(*prefab, scratchSparkeList);
    const float rate = collision.relativeVelocity.magnitude();
    // Contact i uses system i, so points beyond the pool size get no sparks.
    for (int i = 0; i < collision.contactCount && i < static_cast<int>(scratchSparkeList.size()); ++i) {
      ParticleSystem* p = scratchSparkeList[static_cast<size_t>(i)].get();
      if (!p || p->isPlaying()) continue;
      p->transform().SetPosition(collision.GetContact(i).point);
      SetEmission(p, true);
      p->emission.rateOverTimeMultiplier = rate;
      p->Play();
    }
    return;
  }
  for (const Ref<ParticleSystem>& ref : scratchSparkeList) SetEmission(ref.get(), false);
}

void ZVK_CarControllerV4::OnCollisionExit(const Collision&) {
  for (const Ref<ParticleSystem>& ref : scratchSparkeList) {
    if (ParticleSystem* p = ref.get()) {
      SetEmission(p, false);
      // Stopping matters as well as ending emission, because OnCollisionStay only reuses systems
      // that are not playing.
      p->Stop();
    }
  }
}

}  // namespace dj
