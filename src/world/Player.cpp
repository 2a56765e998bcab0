// Player: move, then turn.
#include "world/Player.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"

namespace dj {

// Moves along the current heading first and turns afterwards, both scaled by frame time: at full
// axis and the default speeds, a 0.02 s frame gives 0.4 m and 0.6°.
DJ_REGISTER(Player) {
  t.Field("moveSpeed", &Player::moveSpeed);
  t.Field("rotationSpeed", &Player::rotationSpeed);
}

void Player::Update() {
  const float dt = Time::deltaTime();
  Transform& tr = transform();
  tr.Translate(Vector3::forward() * (moveSpeed * Input::GetAxis("Vertical") * dt), Transform::Space::Self);
  tr.Rotate(Vector3::up(), rotationSpeed * Input::GetAxis("Horizontal") * dt, Transform::Space::Self);
}

}  // namespace dj
