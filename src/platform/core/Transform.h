// Transform: the pose of a scene object (local position, rotation and scale relative to
// its parent) and its place in the hierarchy. World values are cached and recomputed
// lazily when an ancestor moves.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math/Matrix4x4.h"

namespace dj {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* gameObject() const { return owner_; }

  // World pose.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  /// World Euler angles in degrees, each 0..360.
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// Product of the scales down the hierarchy (exact only without rotated non-uniform scale).
  Vector3 lossyScale() const;

  // Local pose.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // Directions in world space.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so its forward is `f` (up kept towards world up).
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f, Vector3::up())); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  /// Local point to world (scale, rotation and translation).
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  /// Local direction to world (rotation only).
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
  /// Local vector to world (rotation and scale).
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  enum class Space { Self, World };
  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  /// Rotates about a world point and axis, moving and turning the object.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local pose.
  /// A parent in another scene, or a parent below this object, is refused with an error.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Direct child by name, or a descendant by "a/b/c" path. Inactive ones included.
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Names from the root joined by "/".
  std::string path() const;

  /// Bumped on every change of this transform or an ancestor (for caches elsewhere).
  uint32_t version() const { return version_; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};

  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Matrix4x4 localToWorld_{};
  uint32_t version_ = 0;
};

}  // namespace dj
