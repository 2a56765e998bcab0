// Transform: cached world pose and hierarchy edits.
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace dj {

void Transform::MarkDirty() {
  // Children that are already dirty have dirty subtrees too.
  dirty_ = true;
  ++version_;
  // Visits the whole subtree even where it is already dirty, because each descendant's version_
  // must rise too for caches that compare it.
  for (Transform* c : children_) c->MarkDirty();
}

// Asking the parent for its matrix updates the parent first, so the recursion climbs until it
// meets a clean ancestor or the root. Rotation is cached apart from the matrix, which also
// contains scale.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    const Matrix4x4& pm = parent_->localToWorldMatrix();
    // Normalised so that rounding errors don't build up along a deep chain.
    worldRotation_ = Quaternion::Normalize(parent_->rotation() * localRotation_);
    worldPosition_ = pm.MultiplyPoint3x4(localPosition_);
    localToWorld_ = pm * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  }
  dirty_ = false;
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Under a parent
  // turned 30 degrees about y, a world yaw of 90 is stored as a local 60.
  localRotation_ = parent_ ? Quaternion::Normalize(parent_->rotation().inverse() * q) : Quaternion::Normalize(q);
  MarkDirty();
}

// Gives the same result as the two separate setters but walks the subtree to mark it only once.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = parent_ ? Quaternion::Normalize(parent_->rotation().inverse() * q) : Quaternion::Normalize(q);
  MarkDirty();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation: a scale of 3 under a parent of 2 gives 6.
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = Quaternion::Normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (parent_) return worldToLocalMatrix().MultiplyPoint3x4(p);  // inherited scale
  // A root: undo translation, rotation and per-axis scale without a matrix inverse.
  Vector3 local = rotation().inverse() * (p - position());
  Vector3 s = localScale_;
  // Undoes the steps in reverse order: a root at x = 10 with scale 2 maps world x = 14 to local 2.
  // An axis with zero scale can't be undone and gives 0.
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}
Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    // Delta is turned by the rotation but not scaled, so its length is in world units in both
    // modes.
    SetPosition(position() + rotation() * delta);
  }
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left to turn about the world's axes.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  Vector3 p = position();
  // Rotates the offset from the pivot and adds it back: an object at (2, 0, 0) turned 180 degrees
  // about y around the origin lands at (-2, 0, 0).
  SetPositionAndRotation(point + q * (p - point), q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (d.isZero()) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the upward walks and MarkDirty run forever, so it is refused before
  // anything changes.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Transform", "Cannot make '" + owner_->name() + "' a child of its own descendant '" +
                                parent->owner_->name() + "'");
    return;
  }
  if (parent && parent->owner_->scene() != owner_->scene()) {
    // Moving across scenes (for example out of the persistent scene) moves the subtree.
    Scene* from = owner_->scene();
    Scene* to = parent->owner_->scene();
    // Nothing has been altered yet, so the hierarchy stays as it was.
    if (!from || !to) return;
    std::vector<SceneObject*> subtree;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // The whole subtree is collected first and moved afterwards, so the walk doesn't run while
      // objects change scene.
      subtree.push_back(t->owner_);
      for (Transform* c : t->children_) stack.push_back(c);
    }
    for (SceneObject* o : subtree) to->AdoptObject(from->ReleaseObject(o));
  }
  // The world pose must be read while the old parent is still linked; after the relink it would be
  // worked out from the new one.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  // Read after any move between scenes, so it is the destination scene.
  Scene* scene = owner_->scene();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (scene) {
    auto& roots = scene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (scene) {
    scene->roots_.push_back(owner_);
  }
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? Quaternion::Normalize(parent_->rotation().inverse() * wr) : wr;
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. Where the
      // parent's axis is zero, the world value is stored as it is.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      localScale_ = ws;
    }
  }
  // Needed even when the local values are kept, because the new parent changes the world pose.
  MarkDirty();
  owner_->RefreshActive();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Walks one name per level: "a/b" finds child "a", drops two characters, then looks for "b" below
// it. An empty path returns this transform. Among siblings with the same name the first is taken,
// with no return to a later one if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* sib = nullptr;
  if (parent_) {
    sib = &parent_->children_;
    auto it = std::find(sib->begin(), sib->end(), this);
    return it == sib->end() ? 0 : static_cast<int>(it - sib->begin());
  }
  if (Scene* s = owner_->scene()) {
    auto& roots = s->roots_;
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& vec, auto* item) {
    auto it = std::find(vec.begin(), vec.end(), item);
    if (it == vec.end()) return;
    vec.erase(it);
    // Clamped after the erase, so the index refers to the list without the item. With three
    // siblings, an index of 5 becomes 2, which is the last place.
    index = std::clamp(index, 0, static_cast<int>(vec.size()));
    vec.insert(vec.begin() + index, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (Scene* s = owner_->scene()) {
    move(s->roots_, owner_);
  }
}

// Any index past the end works here, as SetSiblingIndex clamps it to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::path() const {
  std::string p = owner_->name();
  // Climbs from the parent upwards, putting each name in front so that the root comes first.
  for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_->name() + "/" + p;
  return p;
}

}  // namespace dj
