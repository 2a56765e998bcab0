// AnimationClip: keyframe curves over named properties of an object and its children.
// Each curve names a target (a child path), an optional component type and a property:
//   no component: "position.x|y|z" (local position), "rotation.x|y|z" (local Euler
//   degrees), "scale.x|y|z" (local scale), "active" (the object's active flag, on while
//   the value is above 0.5, held from key to key);
//   with a component: any property the component exposes (AnimationTarget or
//   AnimationBindings), e.g. "alpha" or "color.a".
// In resource files: {"type": "AnimationClip", "fields": {"curves": [{"path": "Panel",
//   "component": "Image", "property": "color.a", "curve": [[0, 0], [0.5, 1]]}]}}.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"  // DJ_TYPE, DJ_RECORD
#include "platform/core/math/AnimationCurve.h"

namespace dj {

struct ClipCurve {
  DJ_RECORD(ClipCurve)
  std::string path;       ///< child path from the animated object ("a/b"); empty: the object itself
  std::string component;  ///< component type name; empty for transform and active properties
  std::string property;   ///< see the file banner
  AnimationCurve curve;   ///< time in seconds from the clip start
};

class AnimationClip : public Asset {
  DJ_TYPE(AnimationClip, Asset)
 public:
  std::vector<ClipCurve> curves;

  /// Seconds: the time of the last key over all curves (0 for an empty clip).
  float length() const;
  /// Adds a curve (code-built clips and tests).
  ClipCurve& AddCurve(std::string path, std::string component, std::string property, AnimationCurve curve);
};

}  // namespace dj
