// Rotate: a turn about the own up axis each frame.
#include "decor/Rotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(Rotate) { t.Field("speed", &Rotate::speed); }

void Rotate::Update() { transform().Rotate(Vector3::up(), speed * Time::deltaTime(), Transform::Space::Self); }

}  // namespace dj
