// ScriptedMover: fixed-velocity motion gated by a held key.
#include "flow/testing/ScriptedMover.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"

namespace dj {

DJ_REGISTER(ScriptedMover) {
  t.Field("velocity", &ScriptedMover::velocity);
  t.Field("holdKey", &ScriptedMover::holdKey);
}

void ScriptedMover::FixedUpdate() {
  if (!holdKey.empty() && !Input::GetKey(holdKey)) return;
  transform().SetPosition(transform().position() + velocity * Time::deltaTime());
}

}  // namespace dj
