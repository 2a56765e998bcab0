// Component: enable state, sequences and delayed calls.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace dj {

namespace {
// Gives a behaviour its enable switch, timed sequences and delayed method calls, while the engine
// does the actual work. SetEnabled hands over to the engine's activation code, sequences go to its
// scheduler, and delayed calls sit in its pending list. The component itself holds only flags and
// counters, which the engine and scheduler update as friends.
TypeInfo* MakeComponentType() {
  auto* t = new TypeInfo();
  t->name = "Component";
  t->kind = TypeInfo::Kind::Component;
  t->selfFromObject = [](EngineObject* o) -> void* { return static_cast<Component*>(o); };
  TypeInfo::Register(t);
  return t;
}
}  // namespace

const TypeInfo& Component::StaticType() {
  static const TypeInfo* t = MakeComponentType();
  return *t;
}

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view t) const { return object_->CompareTag(t); }

// enableCalled_ makes this false until activation has reached OnEnable, for instance while a
// lifecycle hold is in force.
bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && enableCalled_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is stored before the engine is told, because ActivateComponent reads it. Without an
  // engine or an owner, only the flag changes.
  enabled_ = enabled;
  Engine* e = Engine::Current();
  if (!e || !object_) return;
  if (enabled) {
    e->ActivateComponent(this);
  } else {
    e->DeactivateComponent(this);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!object_ || !object_->activeInHierarchy() || !enabled_) {
    Log::Error("Sequence", "Cannot start a sequence on '" + (object_ ? object_->name() : std::string("?")) +
                               "': the component is disabled or its object is inactive");
    return {};
  }
  return Engine::Get().scheduler().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
  if (Engine* e = Engine::Current()) e->scheduler().Stop(handle);
}

void Component::StopAllSequences() {
  // The count spares a scheduler search for components that have no sequences, which matters
  // because every deactivation comes through here.
  if (sequenceCount_ == 0) return;
  if (Engine* e = Engine::Current()) e->scheduler().StopAll(this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  Engine& e = Engine::Get();
  // The name is checked now, so a misspelt one is reported at the call and not when the delay runs
  // out.
  if (!GetType().FindMethod(method)) {
    Log::Error("Invoke", "'" + GetType().name + "' has no method '" + std::string(method) + "' to call");
    return;
  }
  // The due time is on the scaled clock, so the call waits while the time scale is 0. The Ref lets
  // the engine notice a target destroyed in the meantime.
  e.invokes_.push_back({Ref<Component>(this), std::string(method), e.clocks().time + delaySeconds});
}

void Component::CancelInvoke(std::string_view method) {
  Engine* e = Engine::Current();
  if (!e) return;
  std::erase_if(e->invokes_, [&](const Engine::PendingInvoke& p) {
    // An empty name matches every pending call of this component.
    return p.target.get() == this && (method.empty() || p.method == method);
  });
}

bool Component::IsInvoking(std::string_view method) const {
  Engine* e = Engine::Current();
  if (!e) return false;
  for (auto& p : e->invokes_)
    if (p.target.get() == this && (method.empty() || p.method == method)) return true;
  return false;
}

}  // namespace dj
