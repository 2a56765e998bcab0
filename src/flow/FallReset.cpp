// FallReset: fall detection against the last checkpoint and the reset onto it.
#include "flow/FallReset.h"

#include "flow/CourseCheckpoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace dj {

// Watches the player's height each frame against the floor that Reached last recorded, and counts
// how long the vehicle stays fallen. A full count, or a direct call, leads to ResetToCheckpoint,
// which moves the vehicle and clears the fall state.
DJ_REGISTER(FallReset) {
  t.Field("startPoint", &FallReset::startPoint);
  t.Field("fallDepth", &FallReset::fallDepth);
  t.Field("delay", &FallReset::delay);
  t.Field("lift", &FallReset::lift);
  t.State("resets", &FallReset::resets);
  t.Method("ResetToCheckpoint", &FallReset::ResetToCheckpoint);
}

void FallReset::Reached(CourseCheckpoint& checkpoint) {
  // index_ starts at -1, so checkpoint 0 is accepted; after 2, both 1 and a second 2 are ignored.
  if (checkpoint.index <= index_) return;
  index_ = checkpoint.index;
  checkpoint_ = checkpoint.gameObject();
  floor_ = checkpoint.floorHeight;
}

void FallReset::ResetToCheckpoint() {
  SceneObject* player = player_.get();
  SceneObject* target = checkpoint_ ? checkpoint_.get() : startPoint.get();
  if (!player || !target) return;
  Vector3 p = target->transform().position();
  // The recorded floor replaces the trigger's own height: floor 10 with lift 0.6 puts the vehicle
  // at 10.6.
  if (checkpoint_) p.y = floor_;
  p.y += lift;
  Quaternion r = target->transform().rotation();
  if (auto* body = player->GetComponent<Rigidbody>()) {
    body->SetPose(p, r);
    // Without this the vehicle would keep its falling speed and spin after the move.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  } else {
    player->transform().SetPositionAndRotation(p, r);
  }
  ++resets;
  fallen_ = 0;
  inPit_ = false;
  Log::Info("Flow", "Fell off the course: back to checkpoint " + std::to_string(index_ < 0 ? 0 : index_));
}

void FallReset::Update() {
  if (!player_) {
    player_ = Engine::Get().FindWithTag("Player");
    if (!player_) return;
    if (startPoint) floor_ = startPoint->transform().position().y;
  }
  const float y = player_->transform().position().y;
  // With floor 10 and depth 2.5, falling starts below 7.5. A pit counts at any height until the
  // reset clears inPit_.
  if (inPit_ || y < floor_ - fallDepth) {
    fallen_ += Time::deltaTime();
    if (fallen_ >= delay) ResetToCheckpoint();
  } else {
    fallen_ = 0;
  }
}

}  // namespace dj
