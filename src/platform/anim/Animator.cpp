// Animator: parameter storage, the per-layer state machine and pose application.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Plays an AnimatorController on its object. Update picks a clock and calls Advance, which steps
// the layers in index order: StepLayer moves the state's time, looks for a transition and poses
// the object through Sample, Bind and Apply. Play and transitions both switch state through Enter.
// Parameters are shared by the layers; time, hold and bindings are kept per layer. Ready must come
// before anything that reads built_ or layers_, since it builds them and rebuilds them when the
// controller changes; StateLength, Enter and Sample rely on that without checking.
DJ_REGISTER(Animator) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Field("updateMode", &Animator::updateMode);
}

namespace {
constexpr int64_t kHoldNextAdvance = -2;  // a Play made with no engine running

const char* TypeWord(AnimatorParameter::Type t) {
  switch (t) {
    case AnimatorParameter::Type::Float: return "a float";
    case AnimatorParameter::Type::Int: return "an integer";
    case AnimatorParameter::Type::Bool: return "a bool";
    case AnimatorParameter::Type::Trigger: return "a trigger";
  }
  return "?";
}

// The value of the last key at or before t: the active flag switches at keys.
float StepValue(const AnimationCurve& c, float t) {
  // Before the first key the first key's value applies. With keys 1 at 0 s and 0 at 0.5 s, t =
  // 0.49 gives 1 and t = 0.5 gives 0.
  if (c.length() == 0) return 0;
  float v = c[0].value;
  for (int i = 0; i < c.length() && c[i].time <= t; ++i) v = c[i].value;
  return v;
}
}  // namespace

// ---- setup -------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // The key, not the message, decides what counts as a repeat. Different call sites share keys on
  // purpose of this test: a missing parameter is "param:" plus its name both in FindParam and in
  // ConditionsHold, so it is logged once per Animator.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  const std::string who = gameObject() ? gameObject()->name() : std::string("?");
  Log::Warning("Animator", "'" + who + "': " + message);
}

bool Animator::Ready() {
  const AnimatorController* c = controller.get();
  if (!c) return false;
  // The generation is compared as well as the pointer, so a controller changed in place is picked
  // up too. A rebuild puts parameters back to their defaults and restarts the layers.
  if (c != built_ || c->generation() != builtGeneration_) Rebuild();
  return true;
}

void Animator::Rebuild() {
  const AnimatorController& c = *controller.get();
  // Set before the layers are entered below, because Enter reaches StateLength and Sample, which
  // read built_.
  built_ = &c;
  builtGeneration_ = c.generation();
  params_.clear();
  for (const AnimatorParameter& p : c.parameters) {
    Param q{p.name, p.type};
    q.f = p.defaultFloat;
    q.i = p.defaultInt;
    q.b = p.defaultBool;
    params_.push_back(std::move(q));
  }
  // Fresh LayerState values also drop the old bindings, so the first Sample of a clip binds it
  // again.
  layers_.assign(c.layers.size(), LayerState{});
  for (size_t i = 0; i < c.layers.size(); ++i) {
    const AnimatorLayer& layer = c.layers[i];
    int start = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
    if (start < 0) {
      WarnOnce("default:" + layer.name, "default state '" + layer.defaultState + "' of layer '" + layer.name +
                                           "' does not exist; starting in the first state");
      start = 0;
    }
    // Entering samples at once, so the object takes its starting pose here and not at the first
    // Update. A layer without states is not entered.
    if (!layer.states.empty()) Enter(static_cast<int>(i), start, 0);
  }
}

// ---- parameters --------------------------------------------------------------------

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameter::Type type, const char* verb) {
  // May rebuild, which replaces params_; the returned pointer is therefore for immediate use and
  // must not be kept across calls.
  if (!Ready()) {
    WarnOnce("nocontroller", std::string("has no controller; ") + verb + " '" + std::string(name) + "' ignored");
    return nullptr;
  }
  for (Param& p : params_) {
    if (p.name != name) continue;
    if (p.type != type) {
      WarnOnce("type:" + p.name, "parameter '" + p.name + "' is " + TypeWord(p.type) + ", not " + TypeWord(type));
      return nullptr;
    }
    return &p;
  }
  WarnOnce("param:" + std::string(name), "parameter '" + std::string(name) + "' does not exist");
  return nullptr;
}

const Animator::Param* Animator::FindParamConst(std::string_view name, AnimatorParameter::Type type) const {
  // Reading can be the first use of the controller, and Ready then has to build the parameters,
  // hence the cast away from const.
  return const_cast<Animator*>(this)->FindParam(name, type, "reading");
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Bool, "setting")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParamConst(name, AnimatorParameter::Type::Bool);
  return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Float, "setting")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParamConst(name, AnimatorParameter::Type::Float);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Int, "setting")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParamConst(name, AnimatorParameter::Type::Int);
  return p ? p->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // A trigger is a stored flag: it stays set until a transition that tests it is taken or
  // ResetTrigger clears it.
  if (Param* p = FindParam(name, AnimatorParameter::Type::Trigger, "setting")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Trigger, "resetting")) p->b = false;
}

// ---- states ------------------------------------------------------------------------

float Animator::StateLength(int layerIndex, int state) const {
  const AnimatorLayer& layer = built_->layers[static_cast<size_t>(layerIndex)];
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return 0;
  const AnimationClip* clip = layer.states[static_cast<size_t>(state)].clip.get();
  // A state without a clip has length 0, which callers must handle before dividing.
  return clip ? clip->length() : 0;
}

void Animator::Enter(int layerIndex, int state, float normalizedTime) {
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  ls.state = state;
  // Converts a fraction of the clip to seconds: 0.5 into a 2 s clip starts at 1 s. With length 0
  // the time is 0 whatever the fraction.
  ls.time = normalizedTime * StateLength(layerIndex, state);
  // Starts the exit-time comparison at the entry point, so a looping state entered at 0.8 does not
  // count an exit at 0.5 as just crossed.
  ls.prevNormalized = normalizedTime;
  ls.heldFrame = -1;
  Sample(layerIndex);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Ready()) {
    WarnOnce("nocontroller", "has no controller; Play('" + std::string(stateName) + "') ignored");
    return;
  }
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    WarnOnce("layer:" + std::to_string(layer), "has no layer " + std::to_string(layer) + "; Play ignored");
    return;
  }
  const int state = built_->layers[static_cast<size_t>(layer)].FindState(stateName);
  if (state < 0) {
    WarnOnce("state:" + std::string(stateName), "state '" + std::string(stateName) + "' does not exist on layer " +
                                                     std::to_string(layer) + "; Play ignored");
    return;
  }
  // A NaN or infinite start would otherwise stay in the layer's time, as later steps only add to
  // it.
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Enter(layer, state, normalizedTime);
  const Engine* e = Engine::Current();
  // Must follow Enter, which clears heldFrame. The mark makes a step later in this same frame
  // leave the time alone, so the requested pose is shown before time moves on. If the layer has
  // already stepped this frame, the next frame's number differs and time advances normally.
  layers_[static_cast<size_t>(layer)].heldFrame = e ? e->clocks().frameCount : kHoldNextAdvance;
}

std::string Animator::currentStateName(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  const AnimatorLayer& l = built_->layers[static_cast<size_t>(layer)];
  if (ls.state < 0 || ls.state >= static_cast<int>(l.states.size())) return {};
  return l.states[static_cast<size_t>(ls.state)].name;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const int s = built_->layers[static_cast<size_t>(layer)].FindState(stateName);
  return s >= 0 && s == layers_[static_cast<size_t>(layer)].state;
}

float Animator::normalizedTime(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  const float len = StateLength(layer, ls.state);
  // Not wrapped for loops: 5 s into a 2 s clip gives 2.5, two full laps and a half. Without a
  // length it jumps from 0 to 1 once any time has passed.
  if (len > 0) return ls.time / len;
  return ls.time > 0 ? 1.0f : 0.0f;
}

// ---- frame -------------------------------------------------------------------------

void Animator::Update() {
  if (!controller.get()) return;
  // Unscaled time lets an animation keep its pace when the game's time scale is changed, for
  // instance to pause.
  const float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt);
}

void Animator::Advance(float seconds) {
  if (!Ready()) return;
  // Layers see the same parameters one after another, so a trigger consumed by layer 0 is already
  // clear when layer 1 is stepped. Where two layers animate the same property, the later one's
  // value stays.
  for (size_t i = 0; i < layers_.size(); ++i) StepLayer(static_cast<int>(i), seconds * speed);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // Conditions are joined by "and", and an empty list holds, which is what lets a transition run
  // on its exit time alone.
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = nullptr;
    // Searched directly instead of through FindParam, since here the parameter's own type selects
    // the comparison and no type is expected beforehand.
    for (const Param& q : params_)
      if (q.name == c.parameter) { p = &q; break; }
    if (!p) {
      WarnOnce("param:" + c.parameter, "a transition to '" + t.to + "' tests parameter '" + c.parameter +
                                           "', which does not exist");
      return false;
    }
    // Stays false when the mode does not suit the type, so a mismatched condition blocks its
    // transition besides being logged.
    bool ok = false;
    switch (p->type) {
      case AnimatorParameter::Type::Bool:
      case AnimatorParameter::Type::Trigger:
        if (c.mode == AnimatorCondition::Mode::If) ok = p->b;
        else if (c.mode == AnimatorCondition::Mode::IfNot) ok = !p->b;
        else WarnOnce("mode:" + c.parameter, "parameter '" + c.parameter + "' is tested with a numeric comparison");
        break;
      case AnimatorParameter::Type::Float:
        if (c.mode == AnimatorCondition::Mode::Greater) ok = p->f > c.threshold;
        else if (c.mode == AnimatorCondition::Mode::Less) ok = p->f < c.threshold;
        else WarnOnce("mode:" + c.parameter, "float parameter '" + c.parameter + "' takes only Greater or Less");
        break;
      case AnimatorParameter::Type::Int: {
        const float v = static_cast<float>(p->i);
        switch (c.mode) {
          case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
          case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
          case AnimatorCondition::Mode::Equals: ok = v == c.threshold; break;
          case AnimatorCondition::Mode::NotEqual: ok = v != c.threshold; break;
          default: WarnOnce("mode:" + c.parameter, "integer parameter '" + c.parameter + "' is tested with If/IfNot");
        }
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::StepLayer(int layerIndex, float dt) {
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorLayer& layer = built_->layers[static_cast<size_t>(layerIndex)];
  if (ls.state < 0 || ls.state >= static_cast<int>(layer.states.size())) return;
  const AnimatorState& st = layer.states[static_cast<size_t>(ls.state)];

  const Engine* e = Engine::Current();
  // Either Play ran with no engine, and the next step is held whatever its frame, or it ran
  // earlier in this very frame.
  const bool held = ls.heldFrame == kHoldNextAdvance || (e && ls.heldFrame == e->clocks().frameCount);
  // The hold covers a single step. Transitions are still tested and the pose still applied during
  // it.
  ls.heldFrame = -1;
  // The state's speed multiplies the Animator's, already in dt: 0.1 s at speed 2 in a state of
  // speed 0.5 adds 0.1 s.
  if (!held && std::isfinite(dt)) ls.time += dt * st.speed;

  const float len = StateLength(layerIndex, ls.state);
  const float norm = len > 0 ? ls.time / len : (ls.time > 0 ? 1.0f : 0.0f);

  // Transitions from any state are considered before the current state's own.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : layer.transitions) {
      const bool fromAny = t.from == "Any";
      // Pass 0 takes only "Any" transitions, pass 1 only those leaving the current state. Within a
      // pass list order is priority, as the first one that qualifies returns.
      if (pass == 0 ? !fromAny : (fromAny || layer.FindState(t.from) != ls.state)) continue;
      const int target = layer.FindState(t.to);
      if (target < 0) {
        WarnOnce("to:" + t.to, "a transition leads to state '" + t.to + "', which does not exist");
        continue;
      }
      // Without this, an "Any" transition whose condition stays true would restart its own target
      // at every step. A state's explicit transition to itself is still allowed.
      if (fromAny && target == ls.state) continue;
      // With nothing to wait for, it would fire on the first step after entry.
      if (t.conditions.empty() && !t.hasExitTime) {
        WarnOnce("noexit:" + t.from + ">" + t.to, "transition '" + t.from + "' -> '" + t.to +
                                                       "' has neither conditions nor an exit time; ignored");
        continue;
      }
      if (t.hasExitTime) {
        bool reached;
        if (st.loop) {
          // A loop's norm keeps growing, so the exit point is tested once per lap by its
          // fractional part. With exit time 0.75, moving from 1.7 to 1.8 turns floor(0.95) = 0
          // into floor(1.05) = 1, so it was crossed; from 1.8 to 1.9 both give 1.
          const float ex = t.exitTime - std::floor(t.exitTime);
          reached = std::floor(norm - ex) > std::floor(ls.prevNormalized - ex);
        } else {
          // Without looping the test stays true once passed, so a transition can still wait here
          // for its conditions.
          reached = norm >= t.exitTime;
        }
        if (!reached) continue;
      }
      if (!ConditionsHold(t)) continue;
      // Triggers are spent only now that the transition is certain; clearing them during the tests
      // would lose one whenever another condition failed.
      for (const AnimatorCondition& c : t.conditions)
        for (Param& p : params_)
          if (p.name == c.parameter && p.type == AnimatorParameter::Type::Trigger) p.b = false;
      // The source's pose at this moment first (its end for an exit-time transition), so
      // properties the target state does not animate are left where the source got them.
      Sample(layerIndex);
      // The offset is a fraction of the target's clip. The return limits a layer to one transition
      // per step, and st still refers to the state just left.
      Enter(layerIndex, target, t.offset);
      return;
    }
  }
  // Stored after the loop, because the exit-time test needs the value of the previous step.
  ls.prevNormalized = norm;
  Sample(layerIndex);
}

// ---- pose --------------------------------------------------------------------------

void Animator::Bind(LayerState& ls, const AnimationClip& clip) {
  ls.bindings.clear();
  // Recorded before any lookup can fail, so a clip with missing targets is not searched again at
  // every sample. Paths and components are resolved here and kept until the clip or its generation
  // changes.
  ls.boundClip = &clip;
  ls.boundGeneration = clip.generation();
  SceneObject* self = gameObject();
  if (!self) return;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const ClipCurve& cc = clip.curves[i];
    const std::string where = "clip '" + clip.name() + "' curve '" + (cc.path.empty() ? "" : cc.path + ":") +
                              (cc.component.empty() ? "" : cc.component + ".") + cc.property + "'";
    SceneObject* target = self;
    if (!cc.path.empty()) {
      Transform* t = self->transform().Find(cc.path);
      if (!t) {
        WarnOnce("path:" + cc.path, where + ": no child '" + cc.path + "'");
        continue;
      }
      target = t->gameObject();
    }
    if (cc.component.empty()) {
      Binding::Kind kind;
      int axis = 0;
      const std::string& p = cc.property;
      if (p == "active") {
        kind = Binding::Kind::Active;
      } else {
        const size_t dot = p.find('.');
        const std::string base = p.substr(0, dot);
        const std::string ax = dot == std::string::npos ? "" : p.substr(dot + 1);
        if (base == "position") kind = Binding::Kind::Position;
        else if (base == "rotation") kind = Binding::Kind::Rotation;
        else if (base == "scale") kind = Binding::Kind::Scale;
        else { WarnOnce("prop:" + p, where + ": unknown property (a component property needs \"component\")"); continue; }
        if (ax == "x") axis = 0;
        else if (ax == "y") axis = 1;
        else if (ax == "z") axis = 2;
        else { WarnOnce("prop:" + p, where + ": the axis must be x, y or z"); continue; }
      }
      if (kind == Binding::Kind::Active) {
        Binding b{kind};
        b.curve[0] = static_cast<int>(i);
        b.object = target;
        ls.bindings.push_back(std::move(b));
        continue;
      }
      // Curves for different axes of one transform property share a binding, so Apply sets the
      // vector once with all its axes. Two curves for the same axis leave the later one in place.
      auto same = std::find_if(ls.bindings.begin(), ls.bindings.end(),
                               [&](const Binding& b) { return b.kind == kind && b.object.get() == target; });
      if (same == ls.bindings.end()) {
        Binding b{kind};
        b.object = target;
        const Transform& tr = target->transform();
        // Captured once at binding to fill axes that have no curve. Reading the Euler angles back
        // each frame instead could return a different but equivalent triple and disturb those
        // axes.
        b.base = kind == Binding::Kind::Position ? tr.localPosition()
                 : kind == Binding::Kind::Rotation ? tr.localEulerAngles()
                                                   : tr.localScale();
        ls.bindings.push_back(std::move(b));
        same = ls.bindings.end() - 1;
      }
      same->curve[axis] = static_cast<int>(i);
      continue;
    }
    const TypeInfo* type = TypeInfo::Find(cc.component);
    if (!type || type->kind != TypeInfo::Kind::Component) {
      WarnOnce("type:" + cc.component, where + ": '" + cc.component + "' is not a component type");
      continue;
    }
    Component* comp = target->GetComponent(*type);
    if (!comp) {
      WarnOnce("comp:" + cc.path + ":" + cc.component, where + ": '" + target->name() + "' has no " + cc.component);
      continue;
    }
    Binding b{Binding::Kind::Float};
    b.curve[0] = static_cast<int>(i);
    b.object = target;
    b.component = comp;
    b.property = cc.property;
    // Looked up by the component's actual type, which may be more derived than the name in the
    // clip. A registered setter takes precedence over AnimationTarget.
    b.setter = AnimationBindings::FindSetter(comp->GetType(), cc.property);
    if (!b.setter && !dynamic_cast<AnimationTarget*>(comp)) {
      WarnOnce("prop:" + cc.component + "." + cc.property, where + ": " + cc.component + " has no animatable properties");
      continue;
    }
    ls.bindings.push_back(std::move(b));
  }
}

void Animator::Sample(int layerIndex) {
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorLayer& layer = built_->layers[static_cast<size_t>(layerIndex)];
  if (ls.state < 0 || ls.state >= static_cast<int>(layer.states.size())) return;
  const AnimatorState& st = layer.states[static_cast<size_t>(ls.state)];
  const AnimationClip* clip = st.clip.get();
  if (!clip) return;
  // Each layer keeps bindings for one clip only, so switching between states with different clips
  // binds anew and takes fresh base values from the current pose.
  if (ls.boundClip != clip || ls.boundGeneration != clip->generation()) Bind(ls, *clip);
  const float len = clip->length();
  float t = ls.time;
  if (len <= 0) t = 0;
  else if (st.loop) { t = std::fmod(t, len); if (t < 0) t += len; }
  else t = std::clamp(t, 0.0f, len);
  Apply(ls, *clip, t);
}

void Animator::Apply(LayerState& ls, const AnimationClip& clip, float t) {
  for (Binding& b : ls.bindings) {
    SceneObject* o = b.object.get();
    // The target may have been destroyed since binding; its handle is then null and the curve is
    // skipped.
    if (!o) continue;
    switch (b.kind) {
      case Binding::Kind::Active: {
        const bool on = StepValue(clip.curves[static_cast<size_t>(b.curve[0])].curve, t) > 0.5f;
        // Calls SetActive only on a change, not at every sample.
        if (o->activeSelf() != on) o->SetActive(on);
        break;
      }
      case Binding::Kind::Float: {
        Component* c = b.component.get();
        if (!c) break;
        const float v = clip.curves[static_cast<size_t>(b.curve[0])].curve.Evaluate(t);
        if (b.setter) {
          // An AnimationTarget, tried when there is no setter, reports an unknown property by
          // returning false, so that mistake surfaces here and not in Bind.
          b.setter(*c, v);
        } else if (auto* target = dynamic_cast<AnimationTarget*>(c); target && !target->SetAnimatedFloat(b.property, v)) {
          WarnOnce("prop:" + std::string(c->GetType().name) + "." + b.property,
                   "clip '" + clip.name() + "': " + c->GetType().name + " has no property '" + b.property + "'");
        }
        break;
      }
      default: {
        // A negative index marks an axis without a curve. With base (1, 2, 3) and only an x curve
        // giving 5, the result is (5, 2, 3), so changes other code makes to y or z are overwritten
        // while the clip plays.
        Vector3 v = b.base;
        for (int a = 0; a < 3; ++a)
          if (b.curve[a] >= 0) v[a] = clip.curves[static_cast<size_t>(b.curve[a])].curve.Evaluate(t);
        Transform& tr = o->transform();
        if (b.kind == Binding::Kind::Position) tr.SetLocalPosition(v);
        else if (b.kind == Binding::Kind::Rotation) tr.SetLocalEulerAngles(v);
        else tr.SetLocalScale(v);
      }
    }
  }
}

}  // namespace dj
