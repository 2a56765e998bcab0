// Engine: the frame loop, lifecycle plumbing, scenes, instantiate and destroy.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/text/NearestNames.h"

namespace dj {

namespace {
// Drives components through frames across an active scene and a persistent one. Tick advances the
// clocks, runs fixed steps, starts, updates, sequences, delayed calls, late updates and rendering,
// and then carries out queued destroys and scene loads, once the update lists are no longer being
// walked. Activation goes through ActivateComponent and DeactivateComponent, and a counted hold
// postpones it while object trees or scenes are built. A third scene holds templates and is left
// out of the per-frame work. The Time functions read the same clocks through the global engine
// pointer.
Engine* gCurrent = nullptr;
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  assert(!gCurrent && "only one Engine may exist at a time");
  gCurrent = this;
  // These callbacks capture this, so the engine must stay at one address for its whole life.
  scheduler_.scaledNow = [this] { return clocks_.time; };
  scheduler_.realNow = [this] { return clocks_.realTime; };
  // An unnamed empty scene stands in until the first load, so frame code can use active_ without a
  // null check.
  active_ = std::make_unique<Scene>("", -1);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Role::Persistent);
  templates_ = std::make_unique<Scene>("Templates", -1, Scene::Role::Templates);
}

Engine::~Engine() {
  // Quit callbacks run first, while the scenes and their objects are still whole.
  Shutdown();
  // Tear down in reverse: active, persistent, then templates (which never ran callbacks).
  auto teardown = [this](std::unique_ptr<Scene>& s) {
    if (!s) return;
    for (EngineModule* m : modules_) m->SceneUnloading(*this, *s);
    // A copy is walked because DestroyObjectNow erases from roots_.
    std::vector<SceneObject*> roots = s->roots_;
    for (SceneObject* r : roots) DestroyObjectNow(r);
    s.reset();
  };
  teardown(active_);
  teardown(persistent_);
  teardown(templates_);
  // Cleared last, since OnDisable and OnDestroy callbacks during teardown may still ask for the
  // current engine.
  gCurrent = nullptr;
}

Engine& Engine::Get() {
  assert(gCurrent && "no Engine exists");
  return *gCurrent;
}
Engine* Engine::Current() { return gCurrent; }

void Engine::AddModule(EngineModule* module) {
  // Adding a module twice has no effect, so it is not called twice per frame. Modules are called
  // in the order they were added.
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}
void Engine::RemoveModule(EngineModule* module) { std::erase(modules_, module); }

// ---- lifecycle ------------------------------------------------------------------

void Engine::HoldLifecycle() { ++lifecycleHolds_; }

void Engine::ReleaseLifecycle() {
  assert(lifecycleHolds_ > 0);
  // Holds nest, and only the outermost release activates anything.
  if (--lifecycleHolds_ > 0) return;
  std::vector<Ref<Component>> held;
  // The list is swapped out first, because callbacks may take a new hold and queue more components
  // while this loop runs.
  held.swap(heldComponents_);
  for (auto& r : held)
    if (Component* c = r.get()) ActivateComponent(c);
}

void Engine::ComponentAdded(Component* c) {
  Scene* s = c->scene();
  if (!s || !s->runsLifecycle()) return;
  if (lifecycleHolds_ > 0) {
    heldComponents_.emplace_back(c);
    return;
  }
  ActivateComponent(c);
}

// Brings a component as far as its state allows: Awake once, even if it is disabled, then OnEnable
// if it is enabled. Each step is guarded by its own flag, so repeated calls, including duplicates
// in the held list, do no harm.
void Engine::ActivateComponent(Component* c) {
  SceneObject* o = c->object_;
  Scene* s = o->scene();
  if (!s || !s->runsLifecycle() || c->destroyPending_) return;
  if (!o->activeInHierarchy()) return;
  if (lifecycleHolds_ > 0) {
    // Created before the hold but touched during it: wait for the release too.
    heldComponents_.emplace_back(c);
    return;
  }
  // Awake may destroy this component or deactivate its object, so both are checked again before
  // going on.
  Ref<Component> self(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!self || !o->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    // Set before the callback, so that activation re-entered from OnEnable does not enable it
    // twice.
    c->enableCalled_ = true;
    Scene* scene = o->scene();
    scene->AddToLists(c);
    // Start is only queued here; RunStarts calls it later. The index check keeps a component from
    // being queued twice.
    if (!c->started_ && c->startIndex_ < 0) {
      c->startIndex_ = static_cast<int>(scene->pendingStart_.size());
      scene->pendingStart_.push_back(c);
    }
    c->OnEnable();
  }
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared first, so a nested call from OnDisable returns at once. Sequences are stopped before
  // OnDisable runs.
  c->enableCalled_ = false;
  if (Scene* s = c->scene()) s->RemoveFromLists(c);
  c->StopAllSequences();
  c->OnDisable();
}

void Engine::ObjectBecameActive(SceneObject* o) {
  if (!o->scene() || !o->scene()->runsLifecycle()) return;
  // Callbacks may add or remove components, so weak references are collected first and the live
  // list is not walked.
  std::vector<Ref<Component>> cs;
  for (auto& c : o->components_) cs.emplace_back(c.get());
  for (auto& r : cs)
    if (Component* c = r.get()) {
      // An earlier component may have switched the object off again; the rest then wait for the
      // next activation.
      if (!o->activeInHierarchy()) break;
      ActivateComponent(c);
    }
}

void Engine::ObjectBecameInactive(SceneObject* o) {
  std::vector<Ref<Component>> cs;
  for (auto& c : o->components_) cs.emplace_back(c.get());
  for (auto& r : cs)
    if (Component* c = r.get()) DeactivateComponent(c);
}

void Engine::RunStarts(Scene& s) {
  // Starts may enable further components: loop until the list is empty.
  while (!s.pendingStart_.empty()) {
    std::vector<Component*> batch;
    // Taking the batch out lets Start enable other components, which land in the fresh list and
    // are handled by the next round.
    batch.swap(s.pendingStart_);
    for (Component* c : batch)
      if (c) c->startIndex_ = -1;
    for (Component* c : batch) {
      // A component disabled since it was queued is skipped. Its index was reset above, so
      // enabling it again queues it anew.
      if (!c || c->started_ || !c->enableCalled_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// ---- the frame ----------------------------------------------------------------

void Engine::FixedStep(float dt) {
  // While this flag is set, Time::time() reports fixed time. The step also borrows deltaTime,
  // which Tick sets to the frame's value afterwards.
  clocks_.inFixedStep = true;
  clocks_.fixedTime += dt;
  clocks_.deltaTime = dt;
  ++fixedStepCount_;
  // Starts run first, so components already waiting get Start before their first FixedUpdate.
  for (Scene* s : {active_.get(), persistent_.get()}) RunStarts(*s);
  for (Scene* s : {active_.get(), persistent_.get()}) {
    auto& l = s->lists_[Scene::kFixedList];
    // The count is taken once, so components added by a callback wait for the next step. Slots can
    // be null and are skipped.
    size_t n = l.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = l[i]) c->FixedUpdate();
  }
  // Modules step after every FixedUpdate, so forces or moves made there count in this step, and
  // waiting sequences resume after the modules.
  for (EngineModule* m : modules_) m->PhysicsStep(*this, dt);
  scheduler_.ResumePhysicsStep();
  clocks_.inFixedStep = false;
}

void Engine::Tick(double unscaledDt) {
  // A clock that runs backwards counts as no time passing.
  if (unscaledDt < 0) unscaledDt = 0;
  clocks_.frameCount++;
  scheduler_.SetFrame(clocks_.frameCount);
  clocks_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  clocks_.unscaledTime += unscaledDt;
  clocks_.realTime += unscaledDt;
  // The cap limits how many fixed steps a long stall can cause. With a maximum of 0.1 and a time
  // scale of 0.5, a 0.4 s frame adds 0.05 s of scaled time but 0.4 s of unscaled time.
  double capped = std::min<double>(unscaledDt, config_.maximumDeltaTime);
  double scaled = capped * clocks_.timeScale;

  for (EngineModule* m : modules_) m->BeginFrame(*this);

  // Fixed steps for the scaled time of this frame; none while the time scale is 0.
  if (scaled > 0 && config_.fixedDeltaTime > 0) {
    clocks_.fixedAccumulator += scaled;
    // With a step of 0.02, a scaled 0.05 runs two steps and carries 0.01 into the next frame. The
    // epsilon keeps rounding from delaying a step that is due.
    while (clocks_.fixedAccumulator + kStepEpsilon >= config_.fixedDeltaTime) {
      clocks_.fixedAccumulator -= config_.fixedDeltaTime;
      FixedStep(config_.fixedDeltaTime);
    }
    // The epsilon can let the last subtraction go slightly below zero.
    if (clocks_.fixedAccumulator < 0) clocks_.fixedAccumulator = 0;
  }

  // Scaled time moves only after the fixed steps, so clocks_.time still holds the previous frame's
  // value during them.
  clocks_.time += scaled;
  clocks_.deltaTime = static_cast<float>(scaled);

  for (Scene* s : {active_.get(), persistent_.get()}) RunStarts(*s);
  for (Scene* s : {active_.get(), persistent_.get()}) {
    auto& l = s->lists_[Scene::kUpdateList];
    // As in FixedStep, the count is fixed up front, so a component enabled by an Update gets its
    // own first Update next frame, after its Start.
    size_t n = l.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = l[i]) c->Update();
  }
  // Sequences and delayed calls run between Update and LateUpdate, so LateUpdate sees what they
  // changed.
  scheduler_.ResumeFrame(clocks_.time, clocks_.realTime);
  ProcessInvokes();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    auto& l = s->lists_[Scene::kLateList];
    size_t n = l.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = l[i]) c->LateUpdate();
  }
  for (EngineModule* m : modules_) m->Render(*this);
  scheduler_.ResumeEndOfFrame();
  // Queued destroys wait until after rendering, so an object destroyed during Update is still
  // present for this frame's late updates and render.
  ProcessDestroys();
  // The lists are compacted only here, when no loop above depends on their indices.
  for (Scene* s : {active_.get(), persistent_.get()}) s->CompactLists();
  for (EngineModule* m : modules_) m->EndFrame(*this);
  ProcessSceneLoad();
}

void Engine::ProcessInvokes() {
  if (invokes_.empty()) return;
  // Due calls are moved out before any runs, because a called method may add or cancel calls and
  // invalidate the iterator. A call it adds runs in a later frame at the earliest.
  std::vector<PendingInvoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (clocks_.time >= it->when) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) {
    Component* c = p.target.get();
    // A call that comes due while its target is disabled or inactive is dropped, not postponed.
    if (!c || !c->isActiveAndEnabled()) continue;
    TypeInfo::InvokeMethod(c, p.method, {});
  }
}

// ---- destroy --------------------------------------------------------------------

void Engine::Destroy(EngineObject* object, float delaySeconds) {
  if (!object) return;
  // Even a zero delay only queues the object; ProcessDestroys removes it later. Negative delays
  // count as zero.
  destroys_.push_back({Ref<EngineObject>(object), clocks_.time + std::max(0.0f, delaySeconds)});
  if (delaySeconds <= 0) {
    if (object->GetType().kind == TypeInfo::Kind::SceneObject) static_cast<SceneObject*>(object)->destroyPending_ = true;
  }
}

void Engine::ProcessDestroys() {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  for (auto it = destroys_.begin(); it != destroys_.end();) {
    if (clocks_.time >= it->when) {
      due.push_back(std::move(*it));
      it = destroys_.erase(it);
    } else {
      ++it;
    }
  }
  // A destroy requested by one of these callbacks goes into destroys_ and waits for the next
  // frame. An object queued twice is skipped once its reference reads null.
  for (auto& d : due)
    if (EngineObject* o = d.target.get()) DestroyImmediate(o);
}

// Dispatches on the runtime kind. Assets belong to the Resources registry, so they are refused
// with a warning.
void Engine::DestroyImmediate(EngineObject* object) {
  if (!object) return;
  const TypeInfo& t = object->GetType();
  if (t.kind == TypeInfo::Kind::SceneObject) {
    DestroyObjectNow(static_cast<SceneObject*>(object));
  } else if (t.kind == TypeInfo::Kind::Component) {
    DestroyComponentNow(static_cast<Component*>(object));
  } else {
    Log::Warning("Engine", "Destroy of an asset ('" + object->name() + "') is ignored");
  }
}

void Engine::DestroyComponentNow(Component* c) {
  SceneObject* o = c->object_;
  // Marked before any callback, so that OnDisable cannot bring the component back through
  // ActivateComponent.
  c->destroyPending_ = true;
  DeactivateComponent(c);
  // DeactivateComponent returns early for a component that was not enabled, and OnDisable may have
  // started a new sequence, so sequences are stopped again.
  c->StopAllSequences();
  // OnDestroy pairs with Awake: a component that did not awake gets neither.
  if (c->awoken_) c->OnDestroy();
  if (Scene* s = o->scene()) s->RemoveFromLists(c);
  auto& cs = o->components_;
  for (auto it = cs.begin(); it != cs.end(); ++it)
    if (it->get() == c) {
      cs.erase(it);
      break;
    }
}

// Works in three passes over the subtree: disable everything, call OnDestroy, then free the
// memory. Callbacks in the first two passes can therefore still reach the other objects of the
// subtree.
void Engine::DestroyObjectNow(SceneObject* o) {
  Ref<SceneObject> self(o);
  // Disable the whole subtree first (parents before children), then destroy callbacks.
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{o};
  while (!stack.empty()) {
    SceneObject* x = stack.back();
    stack.pop_back();
    subtree.push_back(x);
    x->destroyPending_ = true;
    auto& ch = x->transform_.children_;
    // Children are pushed in reverse, so they are popped in their own order and each parent
    // precedes its descendants.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  for (SceneObject* x : subtree)
    for (auto& c : x->components_) {
      // Marked one by one, just before each component is disabled.
      c->destroyPending_ = true;
      DeactivateComponent(c.get());
    }
  for (SceneObject* x : subtree)
    for (auto& c : x->components_) {
      c->StopAllSequences();
      if (c->awoken_) c->OnDestroy();
    }
  // A callback may already have destroyed this object, in which case there is nothing left to
  // free.
  if (!self) return;
  // Detach from the parent, then free children first.
  Scene* scene = o->scene();
  // The parent survives, so its child list must lose this entry before the object is freed.
  if (Transform* p = o->transform_.parent_) {
    std::erase(p->children_, &o->transform_);
    o->transform_.parent_ = nullptr;
  }
  // Walking the parent-first list backwards frees descendants before their ancestors.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* x = *it;
    for (auto& c : x->components_) {
      if (x->scene()) x->scene()->RemoveFromLists(c.get());
    }
    x->components_.clear();
    Scene* s = x->scene() ? x->scene() : scene;
    if (s) {
      std::erase(s->roots_, x);
      auto& objs = s->objects_;
      for (auto oi = objs.begin(); oi != objs.end(); ++oi)
        if (oi->get() == x) {
          // Ownership is moved out first, so the object dies at the end of this block, after the
          // scene's list has dropped its entry.
          std::unique_ptr<SceneObject> doomed = std::move(*oi);
          objs.erase(oi);
          // The children are already freed, so their stale pointers are cleared before the
          // destructor runs.
          doomed->transform_.children_.clear();
          break;
        }
    }
  }
}

// ---- instantiate ------------------------------------------------------------------

namespace {
void CloneTree(const SceneObject& src, Scene& scene, Transform* parent, CopyContext& ctx,
               std::vector<std::pair<const Component*, Component*>>& pairs) {
  SceneObject* dst = scene.CreateObject(src.name(), parent);
  // Each source object and component is mapped to its copy, for use when fields are copied later.
  ctx.remap[&src] = dst;
  dst->SetTag(src.tag());
  dst->SetLayer(src.layer());
  dst->transform().SetLocalPosition(src.transform().localPosition());
  dst->transform().SetLocalRotation(src.transform().localRotation());
  dst->transform().SetLocalScale(src.transform().localScale());
  // Deactivated before components are added so nothing runs until the tree is complete.
  if (!src.activeSelf()) dst->SetActive(false);
  for (auto& c : src.components()) {
    const TypeInfo& t = c->GetType();
    // A type without a create function cannot be copied and is left out of the clone.
    if (!t.create) continue;
    Component* copy = dst->AddComponent(t);
    if (!copy) continue;
    // The enabled flag is set while the lifecycle is held, so a disabled source does not get
    // OnEnable on its copy.
    copy->SetEnabled(c->enabled());
    ctx.remap[c.get()] = copy;
    pairs.emplace_back(c.get(), copy);
  }
  for (Transform* child : src.transform().children()) CloneTree(*child->gameObject(), scene, &dst->transform(), ctx, pairs);
}
}  // namespace

SceneObject* Engine::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  SceneObject* o = Instantiate(original, parent, false);
  if (o) o->transform().SetPositionAndRotation(position, rotation);
  return o;
}

SceneObject* Engine::CopyInto(const SceneObject& original, Scene& scene, Transform* parent) {
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Held until the fields are copied; otherwise Awake would see default values.
  HoldLifecycle();
  CloneTree(original, scene, parent, ctx, pairs);
  // Fields are copied in a second pass, once the whole tree exists. A field that refers to a later
  // sibling can then be remapped, because ctx already knows every copy.
  for (auto& pair : pairs) {
    const Component* src = pair.first;
    Component* dst = pair.second;
    src->GetType().ForEachField([&](const FieldInfo& f, const TypeInfo& decl) {
      f.ops->copy(TypeInfo::FieldAddress(dst, decl, f), TypeInfo::FieldAddress(const_cast<Component*>(src), decl, f), ctx);
    });
  }
  // When called from Instantiate an outer hold remains, and nothing awakes until the copy has its
  // parent.
  ReleaseLifecycle();
  return static_cast<SceneObject*>(ctx.remap[&original]);
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  // A copy joins its parent's scene, so one made under a persistent object outlives scene loads.
  // Without a parent it goes into the active scene.
  Scene& scene = parent ? *parent->gameObject()->scene() : *active_;
  // Built as a root, then parented, so Awake sees the final place in the hierarchy.
  HoldLifecycle();
  SceneObject* root = CopyInto(original, scene, nullptr);
  // The world pose is set while the copy is still a root, so SetParent has the original's pose to
  // preserve.
  if (worldPositionStays) {
    root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  }
  if (parent) root->transform().SetParent(parent, worldPositionStays);
  ReleaseLifecycle();
  return root;
}

// ---- finds ------------------------------------------------------------------------

std::vector<Scene*> Engine::loadedScenes() { return {active_.get(), persistent_.get()}; }

Component* Engine::FindObjectOfType(const TypeInfo& type, bool includeInactive) {
  for (Scene* s : loadedScenes())
    for (SceneObject* r : s->roots_)
      if (Component* c = r->GetComponentInChildren(type, includeInactive)) {
        if (!includeInactive && !c->enabled()) continue;
        return c;
      }
  return nullptr;
}

std::vector<Component*> Engine::FindObjectsOfType(const TypeInfo& type, bool includeInactive) {
  // Results follow scene order, active before persistent, then root order.
  std::vector<Component*> out;
  for (Scene* s : loadedScenes())
    for (SceneObject* r : s->roots_) {
      std::vector<Component*> part;
      r->GetComponentsInChildren(type, includeInactive, part);
      for (Component* c : part)
        if (includeInactive || c->enabled()) out.push_back(c);
    }
  return out;
}

namespace {
void CollectTagged(SceneObject* o, std::string_view tag, std::vector<SceneObject*>& out, bool firstOnly) {
  // An inactive object hides its whole subtree from the search.
  if (!o->activeInHierarchy()) return;
  if (o->CompareTag(tag)) {
    out.push_back(o);
    if (firstOnly) return;
  }
  for (Transform* c : o->transform().children()) {
    CollectTagged(c->gameObject(), tag, out, firstOnly);
    // The emptiness test means a first-only search has to begin with an empty list, as in
    // FindWithTag.
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (Scene* s : loadedScenes())
    for (SceneObject* r : s->roots_) {
      CollectTagged(r, tag, out, true);
      if (!out.empty()) return out.front();
    }
  return nullptr;
}

std::vector<SceneObject*> Engine::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (Scene* s : loadedScenes())
    for (SceneObject* r : s->roots_) CollectTagged(r, tag, out, false);
  return out;
}

SceneObject* Engine::Find(std::string_view nameOrPath) {
  for (Scene* s : loadedScenes()) {
    // A slash selects path lookup, which yields one candidate per scene. If that one is missing or
    // inactive, the next scene is tried.
    if (nameOrPath.find('/') != std::string_view::npos) {
      SceneObject* o = s->FindByPath(nameOrPath);
      if (o && o->activeInHierarchy()) return o;
      continue;
    }
    // A bare name matches any active object of that name (roots first).
    std::vector<SceneObject*> stack(s->roots_.rbegin(), s->roots_.rend());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an inactive object also skips its descendants, since they are not pushed.
      if (!o->activeInHierarchy()) continue;
      if (o->name() == nameOrPath) return o;
      auto& ch = o->transform().children();
      // Reverse pushing gives depth-first order: with roots A and C, and B under A, the visit
      // order is A, B, C.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  return nullptr;
}

// ---- scenes -------------------------------------------------------------------------

void Engine::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

// Returns the first match, or -1 for a scene outside the build list. Such a scene can still be
// loaded if it has a builder or the fallback knows it.
int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void Engine::RegisterSceneBuilder(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

void Engine::SetSceneFallback(SceneFallback prepare, std::function<bool(const std::string&)> exists) {
  fallbackPrepare_ = std::move(prepare);
  fallbackExists_ = std::move(exists);
}

bool Engine::SceneExists(const std::string& name) const {
  // Registered builders come before the fallback, in the same order as SwitchScene picks them.
  if (builders_.count(name)) return true;
  return fallbackExists_ && fallbackExists_(name);
}

void Engine::LogUnknownScene(const std::string& name) const {
  std::string message = "Scene '" + name + "' couldn't be loaded because it is not in the build list or has no scene file";
  std::vector<std::string> nearest = NearestNames(name, buildList_);
  if (!nearest.empty()) message += "; nearest names in the build list: " + JoinNames(nearest);
  Log::Error("Scene", message);
}

bool Engine::LoadScene(std::string_view name) {
  std::string n(name);
  if (!SceneExists(n)) {
    LogUnknownScene(n);
    return false;
  }
  // Only records the request; the switch happens at the end of Tick, so the caller's objects
  // survive the current frame. One request is kept at a time, and the latest replaces earlier ones
  // of either kind.
  pendingScene_ = n;
  pendingAsync_.reset();
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  // Valid indices run from 0 to the list size minus 1, so an empty build list rejects them all.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene", "Scene with build index " + std::to_string(buildIndex) +
                            " couldn't be loaded: the build list has " + std::to_string(buildList_.size()) + " scenes");
    return false;
  }
  return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  std::string n(name);
  if (!SceneExists(n)) {
    // An unknown name returns null and leaves an earlier pending load as it was.
    LogUnknownScene(n);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene = n;
  pendingAsync_ = op;
  pendingScene_.clear();
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene", "Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return nullptr;
  }
  return LoadSceneAsync(buildList_[static_cast<size_t>(buildIndex)]);
}

bool Engine::LoadSceneNow(std::string_view name) {
  std::string n(name);
  if (!SceneExists(n)) {
    LogUnknownScene(n);
    return false;
  }
  // Switches before returning, unlike LoadScene, so pointers into the old active scene are invalid
  // after a successful call.
  return SwitchScene(n);
}

void Engine::ProcessSceneLoad() {
  if (pendingAsync_) {
    // Loading takes a few frames; activation waits at 0.9 until it is allowed.
    auto op = pendingAsync_;
    constexpr int kLoadFrames = 3;
    // Calls one to three report progress 0.3, 0.6 and 0.9. The fourth is the first that can
    // activate the scene.
    if (op->framesLoaded < kLoadFrames) {
      op->framesLoaded++;
      op->progress_ = 0.9f * static_cast<float>(op->framesLoaded) / kLoadFrames;
      return;
    }
    op->progress_ = 0.9f;
    if (!op->allowSceneActivation) return;
    // Cleared before the switch, because callbacks in the new scene may request another load,
    // which must not be wiped out afterwards.
    pendingAsync_.reset();
    (void)SwitchScene(op->scene);
    op->progress_ = 1.0f;
    op->done_ = true;
    return;
  }
  if (!pendingScene_.empty()) {
    std::string n;
    // Swapping empties the request first, so a load requested during the switch is kept for the
    // next frame.
    n.swap(pendingScene_);
    (void)SwitchScene(n);
  }
}

bool Engine::SwitchScene(const std::string& name) {
  // The new scene's builder is ready before the current scene goes, so a scene file that
  // does not parse leaves the player where they are.
  SceneBuilder prepared;
  const SceneBuilder* builder = nullptr;
  if (auto it = builders_.find(name); it != builders_.end()) {
    builder = &it->second;
  } else if (fallbackPrepare_) {
    Result<SceneBuilder> ready = fallbackPrepare_(name);
    if (!ready) {
      const std::string& current = active_ ? active_->name() : std::string();
      Log::Error("Scene", ready.error() + " (scene '" + name + "' not loaded" +
                              (current.empty() ? std::string(")") : "; '" + current + "' stays)"));
      return false;
    }
    prepared = std::move(*ready);
    // prepared is declared at function level so that this pointer remains valid until the build
    // below.
    builder = &prepared;
  }
  if (active_) {
    // Listeners and modules are told while the old scene is still whole and can be read.
    sceneUnloading.Raise(*active_);
    for (EngineModule* m : modules_) m->SceneUnloading(*this, *active_);
    std::vector<SceneObject*> roots = active_->roots_;
    for (SceneObject* r : roots)
      if (Ref<SceneObject>(r)) DestroyObjectNow(r);
    active_.reset();
  }
  // Pending destroys and delayed calls of the old scene read as none from here on.
  std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.target; });
  std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.target; });
  active_ = std::make_unique<Scene>(name, BuildIndexOf(name));
  for (EngineModule* m : modules_) m->SceneCreated(*this, *active_);
  // Set before the build, so callbacks that run on release see a time since load of 0.
  clocks_.timeAtSceneLoad = clocks_.time;
  // No Awake runs until the builder has finished, so components can find each other whatever order
  // they were built in.
  HoldLifecycle();
  bool ok = true;
  if (builder) ok = (*builder)(*active_);
  ReleaseLifecycle();
  if (!ok) Log::Error("Scene", "Scene '" + name + "' failed to build; it is empty");
  // Raised after Awake and OnEnable, but before the Starts that those activations queued. It is
  // raised for a failed build too.
  sceneLoaded.Raise(*active_);
  return ok;
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The whole hierarchy moves, even when a child is passed in, because a parent and its children
  // must share a scene.
  SceneObject* root = object->transform().root()->gameObject();
  Scene* from = root->scene();
  if (from == persistent_.get()) return;
  // Templates stay where they are, since moving one would put it among the scenes that run
  // callbacks.
  if (!from || from->role() == Scene::Role::Templates) return;
  std::vector<SceneObject*> subtree;
  std::vector<Transform*> stack{&root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // Ownership passes object by object, parents first, from the old scene to the persistent one.
  // The list was gathered beforehand so that the walk does not depend on a half-moved tree.
  for (SceneObject* o : subtree) persistent_->AdoptObject(from->ReleaseObject(o));
}

// ---- application --------------------------------------------------------------------

void Engine::SetFocus(bool focused) {
  // Repeating the current state sends no callbacks.
  if (focused_ == focused) return;
  focused_ = focused;
  for (Scene* s : loadedScenes())
    for (auto& o : std::vector<SceneObject*>(s->roots_)) {
      std::vector<Component*> cs;
      o->GetComponentsInChildren(Component::StaticType(), false, cs);
      // The state is tested just before each call, because an earlier callback may have disabled
      // this component.
      for (Component* c : cs)
        if (c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
    }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (Scene* s : loadedScenes())
    for (auto& o : std::vector<SceneObject*>(s->roots_)) {
      std::vector<Component*> cs;
      o->GetComponentsInChildren(Component::StaticType(), false, cs);
      for (Component* c : cs)
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void Engine::Quit() { quitRequested_ = true; }

void Engine::Shutdown() {
  // Makes an early explicit shutdown and the one in the destructor run the work once.
  if (shutDown_) return;
  shutDown_ = true;
  for (Scene* s : loadedScenes()) {
    if (!s) continue;
    for (auto& o : std::vector<SceneObject*>(s->roots_)) {
      std::vector<Component*> cs;
      // Inactive objects are included, so a component that awoke and was later disabled still
      // hears about the quit.
      o->GetComponentsInChildren(Component::StaticType(), true, cs);
      for (Component* c : cs)
        if (c->awoken_) c->OnApplicationQuit();
    }
  }
  // Modules shut down last, so quit callbacks can still use them.
  for (EngineModule* m : modules_) m->Shutdown(*this);
}

// ---- Time ---------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Get().clocks().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().clocks().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().config().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // Zero and negative steps are ignored and the old value stays.
  if (s > 0) Engine::Get().config().fixedDeltaTime = s;
}
float Time::timeScale() { return Engine::Get().clocks().timeScale; }
// Negative scales become 0, which stops scaled time and fixed steps while Update keeps running
// with a deltaTime of 0.
void Time::SetTimeScale(float scale) { Engine::Get().clocks().timeScale = std::max(0.0f, scale); }
float Time::time() {
  auto& c = Engine::Get().clocks();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() { return Engine::Get().clocks().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().clocks().unscaledTime); }
float Time::timeSinceLevelLoad() {
  auto& c = Engine::Get().clocks();
  // Subtracting as doubles before narrowing keeps small differences exact even after a long run.
  return static_cast<float>(c.time - c.timeAtSceneLoad);
}
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Get().clocks().realTime); }
float Time::fixedTime() { return static_cast<float>(Engine::Get().clocks().fixedTime); }
int64_t Time::frameCount() { return Engine::Get().clocks().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Get().clocks().inFixedStep; }
int Time::targetFrameRate() { return Engine::Get().config().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().config().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return Engine::Get().config().maximumDeltaTime; }

}  // namespace dj
