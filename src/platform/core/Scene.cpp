// Scene: object storage, roots and the update lists.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dj {

// Owns the objects of a scene and keeps raw-pointer indexes over them: the roots, one list per
// update callback and the components waiting to start. Each component remembers its own slot in
// these lists, so removal needs no search. Removal only nulls the slot, which keeps positions
// stable for a walk in progress, so walkers must skip nulls; CompactLists later closes the gaps in
// the update lists.
Scene::Scene(std::string name, int buildIndex, Role role)
    : name_(std::move(name)), buildIndex_(buildIndex), role_(role) {}

Scene::~Scene() {
  // Objects go before module data (a collider leaves its world before the world goes).
  roots_.clear();
  for (auto& l : lists_) l.clear();
  pendingStart_.clear();
  objects_.clear();
  extensions_.clear();
}

// A parent from another scene is logged and dropped, and the object is still created, as a root of
// this scene.
SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  if (parent && parent->gameObject()->scene() != this) {
    Log::Error("Scene", "Parent '" + parent->gameObject()->name() + "' is not in scene '" + name_ + "'");
    parent = nullptr;
  }
  // SceneObject's constructor is private and open to Scene as a friend, which std::make_unique is
  // not.
  std::unique_ptr<SceneObject> o(new SceneObject(this, std::move(name)));
  SceneObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    // A new object's own flag is true, so its effective state is simply the parent's.
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    raw->transform_.MarkDirty();
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

// For "A/B/C" the head is "A" and the root's transform looks up "B/C". Roots may share a name, so
// a failed lookup under one moves on to the next.
SceneObject* Scene::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void Scene::AddToLists(Component* c) {
  uint32_t mask = c->GetType().callbacks;
  static constexpr uint32_t kBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
  for (int i = 0; i < 3; ++i) {
    // The index test makes repeated calls harmless: a component already listed is not added twice.
    if ((mask & kBits[i]) && c->listIndex_[i] < 0) {
      c->listIndex_[i] = static_cast<int>(lists_[i].size());
      lists_[i].push_back(c);
    }
  }
}

void Scene::RemoveFromLists(Component* c) {
  for (int i = 0; i < 3; ++i) {
    int idx = c->listIndex_[i];
    // The slot must still hold this component, so a stale index cannot clear another one's entry.
    if (idx >= 0 && idx < static_cast<int>(lists_[i].size()) && lists_[i][static_cast<size_t>(idx)] == c) {
      lists_[i][static_cast<size_t>(idx)] = nullptr;  // compacted after the walk
      listsDirty_[i] = true;
    }
    c->listIndex_[i] = -1;
  }
  if (c->startIndex_ >= 0 && c->startIndex_ < static_cast<int>(pendingStart_.size()) &&
      pendingStart_[static_cast<size_t>(c->startIndex_)] == c) {
    pendingStart_[static_cast<size_t>(c->startIndex_)] = nullptr;
  }
  c->startIndex_ = -1;
}

// Closes gaps in place and keeps the order: [A, null, B] becomes [A, B] and B's stored index goes
// from 2 to 1. It shifts positions, so it must not run during a walk.
void Scene::CompactLists() {
  for (int i = 0; i < 3; ++i) {
    if (!listsDirty_[i]) continue;
    auto& l = lists_[i];
    size_t w = 0;
    for (size_t r = 0; r < l.size(); ++r) {
      if (!l[r]) continue;
      l[w] = l[r];
      l[w]->listIndex_[i] = static_cast<int>(w);
      ++w;
    }
    l.resize(w);
    listsDirty_[i] = false;
  }
}

void Scene::AdoptObject(std::unique_ptr<SceneObject> o) {
  SceneObject* raw = o.get();
  raw->scene_ = this;
  if (!raw->transform_.parent_) roots_.push_back(raw);
  objects_.push_back(std::move(o));
  for (auto& c : raw->components_) {
    if (c->enableCalled_) AddToLists(c.get());
    // Enabled components that have not started yet are queued again here, since ReleaseObject took
    // them out of the old scene's queue.
    if (c->enableCalled_ && !c->started_) {
      c->startIndex_ = static_cast<int>(pendingStart_.size());
      pendingStart_.push_back(c.get());
    }
  }
}

// Hands ownership to the caller, or returns null if the object is not stored here. It handles this
// one object, not its descendants, and leaves scene_ for AdoptObject to update.
std::unique_ptr<SceneObject> Scene::ReleaseObject(SceneObject* o) {
  for (auto& c : o->components_) RemoveFromLists(c.get());
  roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() == o) {
      std::unique_ptr<SceneObject> out = std::move(*it);
      objects_.erase(it);
      return out;
    }
  }
  return nullptr;
}

}  // namespace dj
