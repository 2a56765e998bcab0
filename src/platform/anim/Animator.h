// Animator: runs an AnimatorController on its object — parameters set by game code,
// transitions on them, and the clips of the current states applied each frame to the
// object, its children and their components.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"  // DJ_TYPE
#include "platform/core/math/Vector.h"
#include "platform/core/EnumNames.h"

namespace dj {

using AnimationBindingsSetter = AnimationBindings::Setter;

class Animator : public Component {
  DJ_TYPE(Animator, Component)
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  Ref<AnimatorController> controller;
  float speed = 1;                          ///< multiplies every state's speed
  UpdateMode updateMode = UpdateMode::Normal;  ///< Normal: scaled frame time; UnscaledTime: runs while paused

  // Parameters. Unknown names and names of another type log one warning per name and
  // are ignored (getters give 0/false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Sets a trigger: it stays set until a transition using it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Switches layer `layer` to the state at `normalizedTime` (0 = its start) at once: the
  /// state's pose is applied now, and this frame's update does not advance it. An unknown
  /// state or layer logs one warning and changes nothing.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);

  /// The current state of a layer ("" before the first update or without a controller).
  std::string currentStateName(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  /// Time in the current state over its clip length (grows past 1 for a finished clip;
  /// counts cycles for a looping one).
  float normalizedTime(int layer = 0) const;

  /// Advances by `seconds` of animation time (before `speed`) and applies the pose.
  /// Update calls it with the frame time; tests may call it directly.
  void Advance(float seconds);

  void Update() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameter::Type type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // Curves of the current state's clip resolved to their targets. Transform channels of
  // one object are grouped so a pose is written once, with unanimated channels kept at
  // the values they had when the clip was bound.
  struct Binding {
    enum class Kind { Position, Rotation, Scale, Active, Float };
    Kind kind;
    int curve[3] = {-1, -1, -1};  // clip curve per axis; Active and Float use [0]
    Vector3 base;
    Ref<SceneObject> object;
    Ref<Component> component;
    AnimationBindingsSetter setter = nullptr;
    std::string property;
  };
  struct LayerState {
    int state = -1;
    float time = 0;  // seconds into the state
    float prevNormalized = 0;
    int64_t heldFrame = -1;  // the frame a Play happened in (no advance then)
    const AnimationClip* boundClip = nullptr;
    uint32_t boundGeneration = 0;
    std::vector<Binding> bindings;
  };

  bool Ready();
  void Rebuild();
  Param* FindParam(std::string_view name, AnimatorParameter::Type type, const char* verb);
  const Param* FindParamConst(std::string_view name, AnimatorParameter::Type type) const;
  void Enter(int layerIndex, int state, float normalizedTime);
  void StepLayer(int layerIndex, float dt);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Sample(int layerIndex);
  void Bind(LayerState& ls, const AnimationClip& clip);
  void Apply(LayerState& ls, const AnimationClip& clip, float clipTime);
  float StateLength(int layerIndex, int state) const;
  void WarnOnce(const std::string& key, const std::string& message) const;

  const AnimatorController* built_ = nullptr;
  uint32_t builtGeneration_ = 0;
  std::vector<Param> params_;
  std::vector<LayerState> layers_;
  mutable std::vector<std::string> warned_;
};

DJ_ENUM(Animator::UpdateMode, "Normal", "UnscaledTime");

}  // namespace dj
