// Component: a behaviour attached to a scene object, driven by the engine's lifecycle
// callbacks. Subclasses override only the callbacks they need; the engine calls a
// frame, late or physics-step callback only for types that override it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Camera;

class Component : public EngineObject {
 public:
  /// Bits of TypeInfo::callbacks.
  enum Callback : uint32_t {
    kUpdate = 1u << 0,
    kLateUpdate = 1u << 1,
    kFixedUpdate = 1u << 2,
  };

  Component();
  ~Component() override;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  SceneObject* gameObject() const { return object_; }
  Transform& transform() const;
  Scene* scene() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  /// Enabling runs OnEnable at once when the object is active in the hierarchy;
  /// disabling runs OnDisable and ends this component's sequences.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lookups on the owning object (see SceneObject for details).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Timed sequences owned by this component.
  /// Runs the sequence at once up to its first wait. An inactive or disabled owner refuses
  /// it (one error line) and returns an empty handle.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  /// Calls the registered method `method` after `delaySeconds` of scaled time.
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method = {});
  bool IsInvoking(std::string_view method = {}) const;

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  /// Before and after a camera on this object renders.
  virtual void OnPreRender(Camera& camera) {}
  virtual void OnPostRender(Camera& camera) {}

  /// True once Start has run.
  bool started() const { return started_; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class Scheduler;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  int sequenceCount_ = 0;
  int listIndex_[3] = {-1, -1, -1};  // slots in the scene's update lists
  int startIndex_ = -1;
};

}  // namespace dj

// Template lookups are defined in SceneObject.h, which needs Component complete.
#include "platform/core/SceneObject.h"
