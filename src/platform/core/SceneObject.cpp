// SceneObject: components, activation and lookups.
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace dj {

namespace {
// Implements the scene node: it owns components, spreads activation down the subtree and finds
// components by type up or down the hierarchy. The effective active state is cached per object as
// its own flag combined with its parent's, and RefreshActive updates it from the top down, telling
// the engine only about objects whose state flipped. Adding a component and changing activation
// both work without a current engine, but then no engine hooks are called.
TypeInfo* MakeSceneObjectType() {
  auto* t = new TypeInfo();
  t->name = "SceneObject";
  t->kind = TypeInfo::Kind::SceneObject;
  // The cast to SceneObject comes before the conversion to void*, so the pointer is the address of
  // the SceneObject itself.
  t->selfFromObject = [](EngineObject* o) -> void* { return static_cast<SceneObject*>(o); };
  TypeInfo::Register(t);
  return t;
}
}  // namespace

const TypeInfo& SceneObject::StaticType() {
  // A function-local static builds and registers the type once, on first use.
  static const TypeInfo* t = MakeSceneObjectType();
  return *t;
}

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene) { name_ = std::move(name); }

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  // With a parent, the object joins the parent's scene, which need not be the active one.
  Scene* s = parent ? parent->gameObject()->scene() : &Engine::Get().activeScene();
  return s->CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
  // An object with its own flag on under an inactive parent stays inactive, and switches on when
  // the parent does.
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) {
    // Children may still differ only if their own state changed: nothing to do.
    return;
  }
  // Must be stored before the recursion, because each child reads its parent's flag to work out
  // its own.
  activeInHierarchy_ = now;
  Engine* engine = Engine::Current();
  if (now) {
    // Parents enable before children.
    if (engine) engine->ObjectBecameActive(this);
    // Loops over a copy because enable callbacks may change the list of children.
    for (Transform* c : std::vector<Transform*>(transform_.children())) c->gameObject()->RefreshActive();
  } else {
    if (engine) engine->ObjectBecameInactive(this);
    for (Transform* c : std::vector<Transform*>(transform_.children())) c->gameObject()->RefreshActive();
  }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  // The kind check is what makes the static_cast to Component below valid.
  if (type.kind != TypeInfo::Kind::Component || !type.create) {
    Log::Error("Scene", "Cannot add '" + type.name + "' to '" + name_ + "': not a component type");
    return nullptr;
  }
  std::unique_ptr<Component> c(static_cast<Component*>(type.create()));
  Component* raw = c.get();
  // The owner is set and the component stored before the engine is told, so callbacks run from
  // there can already reach the object and find the component on it.
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (Engine* e = Engine::Current()) e->ComponentAdded(raw);
  return raw;
}

// Returns the first match in the order of adding, derived types included, and passes over
// components already marked for destruction.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroyPending_ && c->GetType().IsA(type)) return c.get();
  return nullptr;
}

namespace {
Component* FindInChildren(const SceneObject* o, const TypeInfo& type, bool inc) {
  // An inactive object ends the search of its whole branch, since its descendants are inactive
  // too.
  if (!inc && !o->activeInHierarchy()) return nullptr;
  if (Component* c = o->GetComponent(type)) return c;
  for (Transform* t : o->transform().children())
    if (Component* c = FindInChildren(t->gameObject(), type, inc)) return c;
  return nullptr;
}
// Appends to out without clearing it, so results add to what the caller already has there.
void CollectInChildren(const SceneObject* o, const TypeInfo& type, bool inc, std::vector<Component*>& out) {
  if (!inc && !o->activeInHierarchy()) return;
  for (auto& c : o->components())
    if (c->GetType().IsA(type)) out.push_back(c.get());
  for (Transform* t : o->transform().children()) CollectInChildren(t->gameObject(), type, inc, out);
}
}  // namespace

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  return FindInChildren(this, type, includeInactive);
}

void SceneObject::GetComponentsInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const {
  CollectInChildren(this, type, includeInactive, out);
}

Component* SceneObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const SceneObject* o = t->gameObject();
    // Moves on instead of stopping: an inactive object can still have active ancestors.
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (Component* c = o->GetComponent(type)) return c;
  }
  return nullptr;
}

void SceneObject::SendMessage(std::string_view method, const MethodArg& arg) {
  // Copy first: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    // Each reference is resolved just before its call, so a component that an earlier handler
    // removed is skipped. Components added by a handler are not in the copy and do not get this
    // message.
    if (!c) continue;
    TypeInfo::InvokeMethod(c, method, arg);
  }
}

}  // namespace dj
