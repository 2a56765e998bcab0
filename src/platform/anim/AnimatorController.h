// AnimatorController: the state machine an Animator runs — parameters, and layers of
// named states (a clip, a speed, looping or not) joined by transitions that fire on
// parameter conditions, optionally only after an exit time. Transitions are instant.
// In resource files: {"type": "AnimatorController", "fields": {"parameters": [...],
//   "layers": [{"states": [{"name": "Open", "clip": "@anim/DoorOpen"}], "transitions": [...]}]}}.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"

namespace dj {

struct AnimatorParameter {
  DJ_RECORD(AnimatorParameter)
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  ///< also a trigger's initial state
};

struct AnimatorCondition {
  DJ_RECORD(AnimatorCondition)
  /// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  DJ_RECORD(AnimatorTransition)
  /// Source state name, or "Any" for a transition from every state (except its target).
  std::string from;
  std::string to;
  /// All must hold. Triggers they use are consumed when the transition fires.
  std::vector<AnimatorCondition> conditions;
  /// Fires only once the source state's normalised time reaches exitTime (a looping state:
  /// each time the cycle passes it). Without conditions, an exit time is required.
  bool hasExitTime = false;
  float exitTime = 1;  ///< normalised time of the source state
  float offset = 0;    ///< normalised time the target state starts at
};

struct AnimatorState {
  DJ_RECORD(AnimatorState)
  std::string name;
  Ref<AnimationClip> clip;  ///< none: the state animates nothing (length 0)
  float speed = 1;
  bool loop = false;
};

struct AnimatorLayer {
  DJ_RECORD(AnimatorLayer)
  std::string name = "Base Layer";
  /// Entered at start; empty: the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  /// Index of the state named `name` (or "<layer name>.<name>"), or -1.
  int FindState(std::string_view name) const;
  AnimatorState& AddState(std::string name, AnimationClip* clip, float speed = 1, bool loop = false);
  AnimatorTransition& AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {},
                                    bool hasExitTime = false, float exitTime = 1);
};

class AnimatorController : public Asset {
  DJ_TYPE(AnimatorController, Asset)
 public:
  std::vector<AnimatorParameter> parameters;
  /// Applied in order; a later layer overrides properties an earlier one animates.
  std::vector<AnimatorLayer> layers;

  /// Index of the parameter, or -1.
  int FindParameter(std::string_view name) const;
  AnimatorParameter& AddParameter(std::string name, AnimatorParameter::Type type);
  /// Layer `index`, created (with its predecessors) when missing.
  AnimatorLayer& Layer(int index = 0);
};

DJ_ENUM(AnimatorParameter::Type, "Float", "Int", "Bool", "Trigger");
DJ_ENUM(AnimatorCondition::Mode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");

}  // namespace dj
