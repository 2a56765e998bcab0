// Collision: the data handed to OnCollisionEnter/Stay/Exit. It describes the other side of one
// collider pair and is valid only during the callback.
#pragma once

#include <array>
#include <span>

#include "platform/physics/ContactPoint.h"

namespace dj {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct Collision {
  static constexpr int kMaxContacts = 16;

  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, null when static
  /// The other body's object, or the other collider's object when it has no body.
  SceneObject* gameObject = nullptr;
  Transform* transform = nullptr;    ///< gameObject's transform
  Collider* thisCollider = nullptr;  ///< the receiving side's collider of the pair
  /// Velocity of the other side minus velocity of this side (m/s), linear velocities of the
  /// bodies before the step that made the contact (zero for static colliders).
  Vector3 relativeVelocity;
  /// Sum of the contact impulses the other side applied to this one in the step (N·s).
  Vector3 impulse;
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contactPoints{};

  const ContactPoint& GetContact(int index) const { return contactPoints[static_cast<size_t>(index)]; }
  std::span<const ContactPoint> contacts() const {
    return std::span<const ContactPoint>(contactPoints.data(), static_cast<size_t>(contactCount));
  }
};

}  // namespace dj
