// FloatAndPulse: bob, pulse and spin.
#include "decor/FloatAndPulse.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// Start captures the base position and scale, and Update derives both anew from that base and a
// sine of the clock, so they cannot drift; only the spin accumulates from frame to frame.
DJ_REGISTER(FloatAndPulse) {
  t.Field("floatSpeed", &FloatAndPulse::floatSpeed);
  t.Field("floatHeight", &FloatAndPulse::floatHeight);
  t.Field("scaleSpeed", &FloatAndPulse::scaleSpeed);
  t.Field("scaleAmount", &FloatAndPulse::scaleAmount);
  t.Field("rotationSpeed", &FloatAndPulse::rotationSpeed);
  t.State("startPos", &FloatAndPulse::startPos);
  t.State("startScale", &FloatAndPulse::startScale);
}

void FloatAndPulse::Start() {
  startPos = transform().position();
  startScale = transform().localScale();
}

void FloatAndPulse::Update() {
  const float time = Time::time();
  Transform& tr = transform();
  tr.SetPosition({startPos.x, startPos.y + floatHeight * std::sin(time * floatSpeed), startPos.z});
  // The same amount goes onto each axis, so an uneven scale changes proportions: (1, 2, 1) with
  // amount 0.1 peaks at (1.1, 2.1, 1.1).
  tr.SetLocalScale(startScale + Vector3(1, 1, 1) * (scaleAmount * std::sin(time * scaleSpeed)));
  tr.Rotate(rotationSpeed * Time::deltaTime(), Transform::Space::Self);
}

}  // namespace dj
