// ZVK_CinematicCamera: the cinematic rig that faces the player's vehicle.
#include "cameras/ZVK_CinematicCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Update eases the rotation first and then derives the position from it, so the rig swings on an
// arc round the scene manager's active player vehicle. Instance serves a shared handle that
// OnEnable claims and OnDisable releases, with a scene search as the fallback.
DJ_REGISTER(ZVK_CinematicCamera) {
  t.Field("pivot", &ZVK_CinematicCamera::pivot);
  t.Field("targetFOV", &ZVK_CinematicCamera::targetFOV);
}

ZVK_CinematicCamera* ZVK_CinematicCamera::Instance() {
  if (ZVK_CinematicCamera* live = instance_.get(); live && live->isActiveAndEnabled()) return live;
  if (!Engine::Current()) return nullptr;
  instance_ = FindObjectOfType<ZVK_CinematicCamera>();
  return instance_.get();
}

void ZVK_CinematicCamera::OnEnable() {
  // A rig that is already active keeps the handle when a second one is enabled.
  if (!instance_ || !instance_->isActiveAndEnabled()) instance_ = this;
}

void ZVK_CinematicCamera::OnDisable() {
  if (instance_.get() == this) instance_ = nullptr;
}

void ZVK_CinematicCamera::Start() {
  if (pivot) return;
  SceneObject* made = scene()->CreateObject("Pivot", &transform());
  made->transform().SetLocalPosition(Vector3::zero());
  made->transform().SetLocalRotation(Quaternion::identity());
  pivot = made;
}

void ZVK_CinematicCamera::Update() {
  ZVK_SceneManager* manager = ZVKSceneManager();
  ZVK_CarControllerV4* v = manager ? manager->activePlayerVehicle.get() : nullptr;
  if (!v) return;
  Transform& rig = transform();
  const Transform& vt = v->transform();
  const Vector3 own = rig.eulerAngles();
  // Only the yaw is driven: a vehicle heading of 30 gives 210, while the rig's own pitch and roll
  // stay.
  const Quaternion facing = Quaternion::Euler(own.x, vt.eulerAngles().y + 180, own.z);
  rig.SetRotation(Quaternion::Slerp(rig.rotation(), facing, 3 * Time::deltaTime()));
  // Backing off along the new forward keeps the vehicle centred during the swing.
  rig.SetPosition(vt.position() - rig.forward() * 10);
}

}  // namespace dj
