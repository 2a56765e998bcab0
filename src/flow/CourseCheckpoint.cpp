// CourseCheckpoint: hands itself to the scene's FallReset when the player passes.
#include "flow/CourseCheckpoint.h"

#include "flow/FallReset.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dj {

DJ_REGISTER(CourseCheckpoint) {
  t.Field("floorHeight", &CourseCheckpoint::floorHeight);
  t.Field("index", &CourseCheckpoint::index);
  t.Field("fallZone", &CourseCheckpoint::fallZone);
}

void CourseCheckpoint::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  // A vehicle's colliders may sit on children of the tagged root.
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject()->CompareTag("Player")) {
      if (FallReset* reset = FindObjectOfType<FallReset>()) {
        if (fallZone) reset->Fell();
        else reset->Reached(*this);
      }
      return;
    }
  }
}

}  // namespace dj
