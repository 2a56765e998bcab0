// AnimatorController: registration for files and the small builders code uses.
#include "platform/anim/AnimatorController.h"

#include "platform/core/Reflect.h"

namespace dj {

// Maps the controller's nested records to named fields for resource files, and offers name lookups
// and builders over the same vectors, so a controller can also be assembled in code. Transitions
// and conditions hold state and parameter names, which the builders store without checking that
// they exist. The Add methods and Layer return references into those vectors, so a later addition
// to the same vector can leave an earlier reference dangling.
DJ_REGISTER_RECORD(AnimatorParameter) {
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
  t.Field("defaultInt", &AnimatorParameter::defaultInt);
  t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

DJ_REGISTER_RECORD(AnimatorCondition) {
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("threshold", &AnimatorCondition::threshold);
}

DJ_REGISTER_RECORD(AnimatorTransition) {
  t.Field("from", &AnimatorTransition::from);
  t.Field("to", &AnimatorTransition::to);
  t.Field("conditions", &AnimatorTransition::conditions);
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.Field("exitTime", &AnimatorTransition::exitTime);
  t.Field("offset", &AnimatorTransition::offset);
}

DJ_REGISTER_RECORD(AnimatorState) {
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("speed", &AnimatorState::speed);
  t.Field("loop", &AnimatorState::loop);
}

DJ_REGISTER_RECORD(AnimatorLayer) {
  t.Field("name", &AnimatorLayer::name);
  t.Field("defaultState", &AnimatorLayer::defaultState);
  t.Field("states", &AnimatorLayer::states);
  t.Field("transitions", &AnimatorLayer::transitions);
}

DJ_REGISTER(AnimatorController) {
  t.Field("parameters", &AnimatorController::parameters);
  t.Field("layers", &AnimatorController::layers);
}

// Exact names are tried over all states before the qualified form, so a state whose own name
// contains the layer prefix is still found. With duplicate names the first one added wins.
int AnimatorLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  // "Base Layer.FadeIn": the layer-qualified form.
  if (n.size() > name.size() + 1 && n.substr(0, name.size()) == name && n[name.size()] == '.') {
    // With the layer name "Base Layer" (10 characters), "Base Layer.FadeIn" has its dot at index
    // 10 and leaves "FadeIn". The size test keeps that index in range and requires at least one
    // character after the dot.
    std::string_view shortName = n.substr(name.size() + 1);
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == shortName) return static_cast<int>(i);
  }
  return -1;
}

AnimatorState& AnimatorLayer::AddState(std::string n, AnimationClip* clip, float speed, bool loop) {
  AnimatorState s;
  s.name = std::move(n);
  s.clip = clip;
  s.speed = speed;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

// The offset is not a parameter here: it stays 0 unless set through the returned reference.
AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                                 bool hasExitTime, float exitTime) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.hasExitTime = hasExitTime;
  t.exitTime = exitTime;
  transitions.push_back(std::move(t));
  return transitions.back();
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

AnimatorParameter& AnimatorController::AddParameter(std::string n, AnimatorParameter::Type type) {
  AnimatorParameter p;
  p.name = std::move(n);
  p.type = type;
  parameters.push_back(std::move(p));
  return parameters.back();
}

// Calling Layer(2) on an empty controller creates three layers: the first keeps its default name,
// the others become "Layer 1" and "Layer 2". A negative index gives layer 0.
AnimatorLayer& AnimatorController::Layer(int index) {
  if (index < 0) index = 0;
  while (static_cast<int>(layers.size()) <= index) {
    layers.emplace_back();
    if (layers.size() > 1) layers.back().name = "Layer " + std::to_string(layers.size() - 1);
  }
  return layers[static_cast<size_t>(index)];
}

}  // namespace dj
