// Binding values: composites and processors.
#include "platform/input/actions/InputBinding.h"

#include <algorithm>
#include <cmath>

namespace dj {

namespace {
// A 2D control used as a composite part counts by its length, so it never pulls negative; a 1D
// control keeps its sign.
float Magnitude1D(const InputControl& c) {
  Vector2 v = c.Read();
  return c.is2D() ? v.magnitude() : v.x;
}

// Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
// jumping. With dz 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and the sign is put back: -0.5.
float DeadZone(float v, float dz) {
  float a = std::abs(v);
  if (a < dz) return 0;
  return std::copysign(std::min(1.0f, (a - dz) / (1.0f - dz)), v);
}
}  // namespace

const std::string& InputBinding::effectivePath(int part) const {
  if (part < 0) return overridePath.empty() ? path : overridePath;
  return partOverrides[part].empty() ? partPaths[part] : partOverrides[part];
}

bool InputBinding::Resolve(std::string* error) {
  bool ok = true;
  auto one = [&](const std::string& p, InputControl& out) {
    auto r = InputControl::Parse(p);
    if (r) {
      out = *r;
    } else {
      // Replacing the control drops whatever was resolved before, so a bad new path does not leave
      // the old control driving the action.
      out = InputControl{};
      // Only the first failure is reported, because ok is still true at that point; the remaining
      // parts are still parsed.
      if (error && ok) *error = r.error();
      ok = false;
    }
  };
  if (composite == Composite::None) one(effectivePath(), control);
  for (int i = 0; i < partCount(); ++i) one(effectivePath(i), parts[i]);
  return ok;
}

bool InputBinding::Read(Vector2& out) const {
  bool any = composite == Composite::None && control.available();
  // One available part is enough for a composite.
  for (int i = 0; i < partCount(); ++i) any = any || parts[i].available();
  if (!any) return false;
  Vector2 v;
  switch (composite) {
    case Composite::None:
      v = control.Read();
      break;
    case Composite::Axis:
      v = {Magnitude1D(parts[kPositive]) - Magnitude1D(parts[kNegative]), 0};
      break;
    case Composite::Vector2:
      v = {Magnitude1D(parts[kRight]) - Magnitude1D(parts[kLeft]), Magnitude1D(parts[kUp]) - Magnitude1D(parts[kDown])};
      v = Vector2::ClampMagnitude(v, 1);  // W+D is a unit diagonal
      break;
  }
  const bool twoD = is2D();
  if (deadzone > 0) {
    if (twoD) {
      float m = v.magnitude();
      // Scaling the whole vector by its length keeps its direction, which a per-axis dead zone
      // would bend. A length of 0 takes the first branch, so the division by m is never reached
      // with it.
      v = m < deadzone ? Vector2{} : v * (std::min(1.0f, (m - deadzone) / (1.0f - deadzone)) / m);
    } else {
      v.x = DeadZone(v.x, deadzone);
    }
  }
  // Equal bounds would divide by zero. Reversed bounds work: with min 1 and max -1, an input of 1
  // gives 0 and -1 gives 1.
  if (normalize && normalizeMax != normalizeMin) {
    auto n = [&](float x) { return std::clamp((x - normalizeMin) / (normalizeMax - normalizeMin), 0.0f, 1.0f); };
    v.x = n(v.x);
    // A 1D value must keep y at 0; normalising from -1..1 would turn that 0 into 0.5.
    if (twoD) v.y = n(v.y);
  }
  if (invertX) v.x = -v.x;
  if (invertY) v.y = -v.y;
  v = Vector2::Scale(v, scale);
  if (clamp) {
    v.x = std::clamp(v.x, clampMin, clampMax);
    if (twoD) v.y = std::clamp(v.y, clampMin, clampMax);
  }
  out = v;
  return true;
}

const char* InputBinding::PartName(int part) const {
  static constexpr const char* kAxis[] = {"negative", "positive"};
  static constexpr const char* k2D[] = {"up", "down", "left", "right"};
  if (part < 0 || part >= partCount()) return "";
  return composite == Composite::Axis ? kAxis[part] : k2D[part];
}

int InputBinding::PartIndex(std::string_view name) const {
  for (int i = 0; i < partCount(); ++i)
    if (name == PartName(i)) return i;
  return -1;
}

}  // namespace dj
