// AnimationClip: registration for files and the length rule.
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/Reflect.h"

namespace dj {

// Names the fields of curves and clips for reflection, and derives a clip's length from its keys.
DJ_REGISTER_RECORD(ClipCurve) {
  t.Field("path", &ClipCurve::path);
  t.Field("component", &ClipCurve::component);
  t.Field("property", &ClipCurve::property);
  t.Field("curve", &ClipCurve::curve);
}

DJ_REGISTER(AnimationClip) { t.Field("curves", &AnimationClip::curves); }

float AnimationClip::length() const {
  float end = 0;
  // Reads just the final key of each curve, so keys must be in time order. Curves ending at 0.5
  // and 2 give 2.
  for (const ClipCurve& c : curves)
    if (c.curve.length() > 0) end = std::max(end, c.curve[c.curve.length() - 1].time);
  return end;
}

ClipCurve& AnimationClip::AddCurve(std::string path, std::string component, std::string property, AnimationCurve curve) {
  curves.push_back({std::move(path), std::move(component), std::move(property), std::move(curve)});
  return curves.back();
}

}  // namespace dj
