// Scene: the objects of one loaded scene, the lists the frame loop walks, and per-scene
// data of engine modules (the physics world, for instance).
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"

namespace dj {

/// Per-scene state a module keeps (physics world, render lists). Destroyed with the scene.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

class Scene {
 public:
  enum class Role { Normal, Persistent, Templates };

  Scene(std::string name, int buildIndex, Role role = Role::Normal);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Role role() const { return role_; }
  /// Templates are data: their components never receive callbacks.
  bool runsLifecycle() const { return role_ != Role::Templates; }

  /// Creates an empty, active object (under `parent` when given, which must be in this scene).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<SceneObject*>& rootObjects() const { return roots_; }
  /// Every object of the scene, in no particular order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  /// A root object by name, or an object by "Root/child/grandchild" path.
  SceneObject* FindByPath(std::string_view path) const;

  /// The module's data for this scene, created on first use.
  template <class T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
  }
  template <class T>
  T* FindExtension() const {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  friend class Component;

  enum List { kUpdateList = 0, kLateList = 1, kFixedList = 2 };
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void CompactLists();
  void AdoptObject(std::unique_ptr<SceneObject> o);
  std::unique_ptr<SceneObject> ReleaseObject(SceneObject* o);

  std::string name_;
  int buildIndex_;
  Role role_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> lists_[3];
  bool listsDirty_[3] = {false, false, false};
  std::vector<Component*> pendingStart_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace dj
