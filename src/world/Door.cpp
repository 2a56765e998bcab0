// Door: animator parameters on entry and exit.
#include "world/Door.h"

#include "platform/anim/Animator.h"
#include "platform/core/Reflect.h"

namespace dj {

// Looks up the Animator once in Start, then writes two opposite bools on entry and exit, so the
// animation graph sees one of them set and the other cleared.
DJ_REGISTER(Door) { t.State("anim", &Door::anim); }

void Door::Start() { anim = GetComponent<Animator>(); }

void Door::OnTriggerEnter(Collider&) {
  if (Animator* a = anim.get()) {
    a->SetBool("DoorOpen", true);
    a->SetBool("DoorClose", false);
  }
}

void Door::OnTriggerExit(Collider&) {
  if (Animator* a = anim.get()) {
    a->SetBool("DoorOpen", false);
    a->SetBool("DoorClose", true);
  }
}

}  // namespace dj
