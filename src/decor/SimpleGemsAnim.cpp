// SimpleGemsAnim: spin, float and scale.
#include "decor/SimpleGemsAnim.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"

namespace dj {

DJ_REGISTER(SimpleGemsAnim) {
  t.Field("isRotating", &SimpleGemsAnim::isRotating);
  t.Field("rotateX", &SimpleGemsAnim::rotateX);
  t.Field("rotateY", &SimpleGemsAnim::rotateY);
  t.Field("rotateZ", &SimpleGemsAnim::rotateZ);
  t.Field("rotationSpeed", &SimpleGemsAnim::rotationSpeed);
  t.Field("isFloating", &SimpleGemsAnim::isFloating);
  t.Field("useEasingForFloating", &SimpleGemsAnim::useEasingForFloating);
  t.Field("floatHeight", &SimpleGemsAnim::floatHeight);
  t.Field("floatSpeed", &SimpleGemsAnim::floatSpeed);
  t.Field("startScale", &SimpleGemsAnim::startScale);
  t.Field("endScale", &SimpleGemsAnim::endScale);
  t.Field("isScaling", &SimpleGemsAnim::isScaling);
  t.Field("useEasingForScaling", &SimpleGemsAnim::useEasingForScaling);
  t.Field("scaleLerpSpeed", &SimpleGemsAnim::scaleLerpSpeed);
  t.State("initialPosition", &SimpleGemsAnim::initialPosition);
  t.State("initialScale", &SimpleGemsAnim::initialScale);
  t.State("floatTimer", &SimpleGemsAnim::floatTimer);
  t.State("scaleTimer", &SimpleGemsAnim::scaleTimer);
}

// Folds a growing timer into a triangle wave: 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2 gives
// 0 again. Expects t of zero or more, because fmod keeps the sign of its argument.
float SimpleGemsAnim::PingPong01(float t) { return 1 - std::abs(std::fmod(t, 2.0f) - 1); }

void SimpleGemsAnim::Start() {
  initialScale = transform().localScale();
  initialPosition = transform().position();
  startScale = initialScale;
  // Keep the object's proportions; take only the overall size from the editor value.
  const float size = initialScale.magnitude();
  // Scale (1, 1, 1) with an end value of (2, 2, 2) has a magnitude ratio of 2, so the end is (2,
  // 2, 2). An object of zero size skips the division and keeps its scale.
  endScale = size > 0 ? initialScale * (endScale.magnitude() / size) : initialScale;
}

void SimpleGemsAnim::Update() {
  const float dt = Time::deltaTime();
  Transform& tr = transform();
  if (isRotating) {
    const Vector3 axes(rotateX ? 1.0f : 0.0f, rotateY ? 1.0f : 0.0f, rotateZ ? 1.0f : 0.0f);
    tr.Rotate(axes * (rotationSpeed * dt), Transform::Space::Self);
  }
  if (isFloating) {
    // Advances only while floating is on, so switching it off and on resumes the swing where it
    // stopped.
    floatTimer += dt * floatSpeed;
    float p = PingPong01(floatTimer);
    if (useEasingForFloating) p = Mathf::EaseInOutQuad(p);
    tr.SetPosition(initialPosition + Vector3(0, p * floatHeight, 0));
  }
  if (isScaling) {
    scaleTimer += dt * scaleLerpSpeed;
    float p = PingPong01(scaleTimer);
    if (useEasingForScaling) p = Mathf::EaseInOutQuad(p);
    tr.SetLocalScale(startScale + (endScale - startScale) * Mathf::Clamp01(p));
  }
}

}  // namespace dj
