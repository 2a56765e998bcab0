// SceneObject: a named node of a scene with a tag, a layer, an active flag, a transform
// and components. Created through Scene (or Instantiate) and destroyed by the engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace dj {

class Component;
class Scene;

class SceneObject final : public EngineObject {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~SceneObject() override;

  /// Creates an empty object in the active scene, under `parent` when given.
  static SceneObject* Create(std::string name, Transform* parent = nullptr);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs OnEnable (and Awake the first time) of enabled components in the
  /// subtree that become active; deactivating runs OnDisable and ends their sequences.
  void SetActive(bool active);

  /// Adds a component and runs its Awake and OnEnable (when active) before returning.
  template <class T> T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  template <class T> T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T> std::vector<T*> GetComponents() const;
  /// Self first, then descendants in hierarchy pre-order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  void GetComponentsInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
  /// Self first, then ancestors.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the registered method `method` on every component of this object.
  /// Without a receiver nothing happens (no error).
  void SendMessage(std::string_view method, const MethodArg& arg = {});

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Engine;
  SceneObject(Scene* scene, std::string name);
  /// Recomputes activeInHierarchy for this subtree and runs enable/disable callbacks.
  void RefreshActive();

  Scene* scene_;
  Transform transform_{this};
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* SceneObject::AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
template <class T> T* SceneObject::GetComponent() const { return static_cast<T*>(GetComponent(T::StaticType())); }
template <class T> std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->GetType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
  return out;
}
template <class T> T* SceneObject::GetComponentInChildren(bool inc) const {
  return static_cast<T*>(GetComponentInChildren(T::StaticType(), inc));
}
template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool inc) const {
  std::vector<Component*> raw;
  GetComponentsInChildren(T::StaticType(), inc, raw);
  std::vector<T*> out;
  out.reserve(raw.size());
  for (Component* c : raw) out.push_back(static_cast<T*>(c));
  return out;
}
template <class T> T* SceneObject::GetComponentInParent(bool inc) const {
  return static_cast<T*>(GetComponentInParent(T::StaticType(), inc));
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return object_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return object_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return object_->GetComponentsInChildren<T>(inc);
}

}  // namespace dj
