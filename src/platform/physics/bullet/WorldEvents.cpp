// PhysicsWorldImpl — which pairs may touch, gathering trigger overlaps and contacts
// from Bullet's manifolds after a step, and delivering enter / stay / exit callbacks.
//
// Receivers: a callback goes to the enabled components of the collider's own object and,
// when the collider moves with a body on another object, of the body's object (once each).
// Nothing further up the hierarchy is called.
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

namespace {

// Turns the contact points Bullet leaves after a step into enter, stay and exit callbacks.
// GatherEvents reduces the manifolds to one entry per collider pair, sorts them by key and
// compares them with the previous step's list to queue events; Deliver then sends the events to
// both sides. EndPairsOf ends one collider's pairs at once, even from inside a callback. Two flags
// on each pair tie this together: `announced` says that an enter went out, so an exit is owed, and
// `alive` is cleared when a pair ends early. The queue holds indices, so the lists must not shift
// during delivery.
constexpr float kTriggerSlop = 0.0f;   // m: trigger overlap needs touching shapes
// Points with a small gap still count: at 0.006 m a contact is reported, at 0.02 m it is not. A
// trigger overlap at 0.006 m is dropped.
constexpr float kContactSlop = 0.01f;  // m: contact offset counted as touching

struct LayerInfo {
  int layer = 0;
  LayerMask exclude = LayerMask::None();
};

LayerInfo LayersOf(const btCollisionObject* o) {
  LayerInfo info;
  if (o->getUserIndex() == kTagCollider) {
    const Collider* c = static_cast<const ColliderState*>(o->getUserPointer())->collider;
    info.layer = c->gameObject()->layer();
    info.exclude = c->excludeLayers;
  } else if (o->getUserIndex() == kTagBody) {
    // A compound stands for all its colliders: it excludes what every one of them excludes.
    const auto* b = static_cast<const BodyState*>(o->getUserPointer());
    // Without children the body's own object supplies the layer and nothing is excluded; the AND
    // below over no children would exclude every layer.
    if (!b->children.empty()) {
      info.layer = b->children.front()->collider->gameObject()->layer();
      // Starts with all bits set and keeps the common ones: children excluding 0110 and 0011 leave
      // 0010.
      uint32_t ex = ~0u;
      for (const ColliderState* c : b->children) ex &= c->collider->excludeLayers.value;
      info.exclude = LayerMask(ex);
    } else {
      info.layer = b->body->gameObject()->layer();
    }
  }
  return info;
}

// The tag must be tested before the cast, because the user pointer's type depends on it. A body's
// compound does not count as a trigger.
bool IsTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == kTagCollider && static_cast<const ColliderState*>(o->getUserPointer())->trigger;
}

// The smaller id comes first, so a pair has the same key whichever way round Bullet lists it. This
// order also decides which collider is side A.
PhysicsWorldImpl::PairKey MakeKey(uint32_t x, uint32_t y) { return x < y ? PhysicsWorldImpl::PairKey{x, y} : PhysicsWorldImpl::PairKey{y, x}; }

// Uses the velocity from before the step, as the solver has already changed the current one. A
// collider without a body counts as standing still.
Vector3 VelocityOf(const BodyState* b) { return b ? b->preStepVelocity : Vector3(); }

// Sorts `items` by key, keeping the gathering order of equal keys, exactly as
// std::stable_sort would but without its temporary buffer (which is allocated on every
// call): runs of 8 are insertion-sorted in place, then merged back and forth between
// `items` and `scratch`. `scratch` only grows when there are more pairs than ever
// before; its contents are left unspecified.
template <class T> void StableSortByKey(std::vector<T>& items, std::vector<T>& scratch) {
  constexpr size_t kRun = 8;
  const size_t n = items.size();
  if (n < 2) return;
  auto less = [](const T& x, const T& y) { return x.key < y.key; };
  for (size_t begin = 0; begin < n; begin += kRun) {
    const size_t end = std::min(n, begin + kRun);
    for (size_t i = begin + 1; i < end; ++i)
      for (size_t j = i; j > begin && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
  }
  if (n <= kRun) return;
  scratch.resize(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &scratch;
  // Each pass merges neighbouring runs into the other buffer and doubles their width. With n = 20
  // the runs 8, 8, 4 become 16, 4 and then 20; the min calls cut the last run short or leave it
  // empty.
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t begin = 0; begin < n; begin += 2 * width) {
      auto first = from->begin() + static_cast<std::ptrdiff_t>(begin);
      auto mid = from->begin() + static_cast<std::ptrdiff_t>(std::min(n, begin + width));
      auto last = from->begin() + static_cast<std::ptrdiff_t>(std::min(n, begin + 2 * width));
      // std::merge takes from the first range on ties, so equal keys keep their order.
      std::merge(std::make_move_iterator(first), std::make_move_iterator(mid), std::make_move_iterator(mid),
                 std::make_move_iterator(last), to->begin() + static_cast<std::ptrdiff_t>(begin), less);
    }
    std::swap(from, to);
  }
  // After an odd number of passes the result is in scratch, as with n = 12, and the buffers change
  // places.
  if (from != &items) items.swap(scratch);
  scratch.clear();
}

}  // namespace

bool PhysicsWorldImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() == kTagProxy || b->getUserIndex() == kTagProxy) return false;
  const BodyState* ba = BodyOf(a);
  const BodyState* bb = BodyOf(b);
  // At least one side needs a body: two static colliders produce no events. Next, parts of the
  // same body are kept from touching each other.
  if (!ba && !bb) return false;
  if (ba == bb) return false;
  if (ba && !ba->body->detectCollisions) return false;
  if (bb && !bb->body->detectCollisions) return false;
  const LayerInfo la = LayersOf(a), lb = LayersOf(b);
  if (la.exclude.Contains(lb.layer) || lb.exclude.Contains(la.layer)) return false;
  if (ba && bb && !ignoredBodyPairs_.empty()) {
    // The smaller id goes into the upper 32 bits, so ids 7 and 3 give 3 · 2³² + 7 in either order.
    // The binary search needs ignoredBodyPairs_ to be sorted.
    const uint64_t key = ba->id < bb->id ? (uint64_t(ba->id) << 32 | bb->id) : (uint64_t(bb->id) << 32 | ba->id);
    if (std::binary_search(ignoredBodyPairs_.begin(), ignoredBodyPairs_.end(), key)) return false;
  }
  return true;
}

void PhysicsWorldImpl::GatherEvents() {
  newTriggerPairs_.clear();
  newContactPairs_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* mf = dispatcher_->getManifoldByIndexInternal(m);
    const int n = mf->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    // Manifolds persist between steps, so the pair is checked again here against the current
    // layers and settings.
    if (!PairAllowed(o0, o1)) continue;
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    // Only entries added from this manifold are searched for a matching pair, which keeps the
    // search short. Repeats from other manifolds are merged after the sort.
    const size_t first = newContactPairs_.size();
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      if (pt.getDistance() > (trigger ? kTriggerSlop : kContactSlop)) continue;
      ColliderState* c0 = ResolveCollider(o0, pt.m_index0);
      ColliderState* c1 = ResolveCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const PairKey key = MakeKey(c0->id, c1->id);
      if (trigger) {
        TriggerPair tp;
        tp.key = key;
        tp.ca = key.a == c0->id ? c0->collider : c1->collider;
        tp.cb = key.a == c0->id ? c1->collider : c0->collider;
        newTriggerPairs_.push_back(tp);
        continue;
      }
      ContactPair* pair = nullptr;
      for (size_t i = first; i < newContactPairs_.size(); ++i)
        if (newContactPairs_[i].key == key) pair = &newContactPairs_[i];
      const bool zeroIsA = key.a == c0->id;
      if (!pair) {
        ContactPair cp;
        cp.key = key;
        cp.sa = zeroIsA ? c0 : c1;
        cp.sb = zeroIsA ? c1 : c0;
        cp.ca = cp.sa->collider;
        cp.cb = cp.sb->collider;
        // Velocity of B as seen from A; SendCollision negates it for side B.
        cp.relVelA = VelocityOf(cp.sb->body) - VelocityOf(cp.sa->body);
        newContactPairs_.push_back(cp);
        pair = &newContactPairs_.back();
      }
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 normalOn0 = FromBt(pt.m_normalWorldOnB);
      const Vector3 normalOnA = zeroIsA ? normalOn0 : -normalOn0;
      // Added before the limit on stored points, so the impulse is complete even when some points
      // are not kept.
      pair->impulseOnA += normalOnA * pt.m_appliedImpulse;
      if (pair->count < Collision::kMaxContacts) {
        ContactPoint& c = pair->points[pair->count++];
        c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        c.normal = normalOnA;
        c.separation = pt.getDistance();
        c.impulse = pt.m_appliedImpulse;
        c.thisCollider = pair->sa->collider;
        c.otherCollider = pair->sb->collider;
      }
    }
  }

  // The exit lists are empty between steps (DeliverEvents clears them), so their
  // storage serves as the sort's scratch.
  StableSortByKey(newTriggerPairs_, exitedTriggers_);
  // Sorting has put equal keys side by side, so this leaves one trigger entry per pair however
  // many points overlapped.
  newTriggerPairs_.erase(std::unique(newTriggerPairs_.begin(), newTriggerPairs_.end(),
                                     [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                         newTriggerPairs_.end());
  StableSortByKey(newContactPairs_, exitedContacts_);
  // One collider pair seen in two manifolds: merge.
  size_t out = 0;
  // Compacts the list in place: `out` is the number of entries kept and does not pass i. The
  // impulse of a repeated key is added to the kept entry, and its points are copied while there is
  // room.
  for (size_t i = 0; i < newContactPairs_.size(); ++i) {
    if (out > 0 && newContactPairs_[out - 1].key == newContactPairs_[i].key) {
      ContactPair& dst = newContactPairs_[out - 1];
      const ContactPair& src = newContactPairs_[i];
      dst.impulseOnA += src.impulseOnA;
      for (int k = 0; k < src.count && dst.count < Collision::kMaxContacts; ++k) dst.points[dst.count++] = src.points[k];
      continue;
    }
    if (out != i) newContactPairs_[out] = newContactPairs_[i];
    ++out;
  }
  newContactPairs_.resize(out);

  events_.clear();
  exitedTriggers_.clear();
  exitedContacts_.clear();
  // Walk old and new lists (both sorted by key): enter, stay, exit.
  {
    size_t i = 0, j = 0;
    while (i < triggerPairs_.size() || j < newTriggerPairs_.size()) {
      const bool oldAlive = i < triggerPairs_.size() && triggerPairs_[i].alive;
      // EndPairsOf has already dealt with a dead pair. Skipping it means that the same key in the
      // new list counts as a fresh enter.
      if (i < triggerPairs_.size() && !oldAlive) { ++i; continue; }
      // With old keys K1, K2 and new keys K2, K3 in ascending order, K1 exits, K2 stays and K3
      // enters. After the skip above, i is valid whenever j has run out.
      if (j >= newTriggerPairs_.size() || (i < triggerPairs_.size() && triggerPairs_[i].key < newTriggerPairs_[j].key)) {
        // A pair whose enter was not delivered ends silently, so receivers get no exit without an
        // enter.
        if (triggerPairs_[i].announced) exitedTriggers_.push_back(triggerPairs_[i]);
        ++i;
      } else if (i >= triggerPairs_.size() || newTriggerPairs_[j].key < triggerPairs_[i].key) {
        newTriggerPairs_[j].announced = false;
        events_.push_back({EventKind::TriggerEnter, static_cast<int>(j)});
        ++j;
      } else {
        // Carries the flag over to the new entry; while it is unset, the pair is queued as an
        // enter again.
        newTriggerPairs_[j].announced = triggerPairs_[i].announced;
        events_.push_back({triggerPairs_[i].announced ? EventKind::TriggerStay : EventKind::TriggerEnter, static_cast<int>(j)});
        ++i;
        ++j;
      }
    }
    for (size_t k = 0; k < exitedTriggers_.size(); ++k) events_.push_back({EventKind::TriggerExit, static_cast<int>(k)});
  }
  {
    // Contacts go through the same walk after the triggers, with exits again queued last.
    size_t i = 0, j = 0;
    while (i < contactPairs_.size() || j < newContactPairs_.size()) {
      const bool oldAlive = i < contactPairs_.size() && contactPairs_[i].alive;
      if (i < contactPairs_.size() && !oldAlive) { ++i; continue; }
      if (j >= newContactPairs_.size() || (i < contactPairs_.size() && contactPairs_[i].key < newContactPairs_[j].key)) {
        if (contactPairs_[i].announced) exitedContacts_.push_back(contactPairs_[i]);
        ++i;
      } else if (i >= contactPairs_.size() || newContactPairs_[j].key < contactPairs_[i].key) {
        newContactPairs_[j].announced = false;
        events_.push_back({EventKind::CollisionEnter, static_cast<int>(j)});
        ++j;
      } else {
        newContactPairs_[j].announced = contactPairs_[i].announced;
        events_.push_back({contactPairs_[i].announced ? EventKind::CollisionStay : EventKind::CollisionEnter, static_cast<int>(j)});
        ++i;
        ++j;
      }
    }
    for (size_t k = 0; k < exitedContacts_.size(); ++k) events_.push_back({EventKind::CollisionExit, static_cast<int>(k)});
  }
  // From here on, the indices queued for enter and stay refer to triggerPairs_ and contactPairs_.
  // The old storage is kept for the next gathering.
  triggerPairs_.swap(newTriggerPairs_);
  contactPairs_.swap(newContactPairs_);
}

void PhysicsWorldImpl::Receivers(Collider* c, SceneObject*& first, SceneObject*& second) {
  first = c->gameObject();
  // Stays null when the body sits on the collider's own object, so that object is not called
  // twice.
  second = nullptr;
  if (Rigidbody* b = c->attachedRigidbody())
    if (b->gameObject() != first) second = b->gameObject();
}

void PhysicsWorldImpl::SendTrigger(EventKind kind, Collider* self, Collider* other) {
  SceneObject* objs[2];
  Receivers(self, objs[0], objs[1]);
  Ref<Collider> otherRef(other);
  for (SceneObject* o : objs) {
    if (!o) continue;
    Ref<SceneObject> alive(o);
    // Callbacks may destroy objects or change the component list, so the receiver, the list's size
    // and the other collider are looked up again on each round.
    for (size_t i = 0; alive && i < o->components().size(); ++i) {
      Collider* oc = otherRef.get();
      if (!oc) return;
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::TriggerEnter: c->OnTriggerEnter(*oc); break;
        case EventKind::TriggerStay: c->OnTriggerStay(*oc); break;
        case EventKind::TriggerExit: c->OnTriggerExit(*oc); break;
        default: break;
      }
    }
  }
}

void PhysicsWorldImpl::SendCollision(EventKind kind, const ContactPair& p, bool sideA) {
  Collider* self = sideA ? p.ca.get() : p.cb.get();
  Collider* other = sideA ? p.cb.get() : p.ca.get();
  if (!self || !other) return;
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = &col.gameObject->transform();
  col.thisCollider = self;
  // An exit has no contact any more, so velocity, impulse and points keep their defaults.
  if (kind != EventKind::CollisionExit) {
    col.relativeVelocity = sideA ? p.relVelA : -p.relVelA;
    col.impulse = sideA ? p.impulseOnA : -p.impulseOnA;
    col.contactCount = p.count;
    for (int i = 0; i < p.count; ++i) {
      // A copy is turned round for side B, as the stored pair also serves side A.
      ContactPoint c = p.points[i];
      if (!sideA) {
        c.normal = -c.normal;
        std::swap(c.thisCollider, c.otherCollider);
      }
      col.contactPoints[static_cast<size_t>(i)] = c;
    }
  }
  SceneObject* objs[2];
  Receivers(self, objs[0], objs[1]);
  Ref<Collider> selfRef(self), otherRef(other);
  for (SceneObject* o : objs) {
    if (!o) continue;
    Ref<SceneObject> alive(o);
    for (size_t i = 0; alive && i < o->components().size(); ++i) {
      // col holds plain pointers to both colliders, so sending stops as soon as a callback has
      // destroyed either.
      if (!selfRef || !otherRef) return;
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::CollisionEnter: c->OnCollisionEnter(col); break;
        case EventKind::CollisionStay: c->OnCollisionStay(col); break;
        case EventKind::CollisionExit: c->OnCollisionExit(col); break;
        default: break;
      }
    }
  }
}

void PhysicsWorldImpl::Deliver() {
  // A call from inside a callback returns at once; the outer loop is still working through the
  // queue.
  if (delivering_) return;
  delivering_ = true;
  for (size_t e = 0; e < events_.size(); ++e) {
    const Event ev = events_[e];
    switch (ev.kind) {
      case EventKind::TriggerEnter:
      case EventKind::TriggerStay: {
        TriggerPair& p = triggerPairs_[static_cast<size_t>(ev.pair)];
        if (!p.alive) break;
        // Set before the first callback: if that callback ends the pair, EndPairsOf sees that an
        // exit is owed.
        p.announced = true;
        if (Collider* a = p.ca.get(); a && p.cb) SendTrigger(ev.kind, a, p.cb.get());
        // The first side's callback may have ended the pair, and then the other side gets no late
        // enter or stay.
        if (!p.alive) break;
        if (Collider* b = p.cb.get(); b && p.ca) SendTrigger(ev.kind, b, p.ca.get());
        break;
      }
      case EventKind::TriggerExit: {
        // Exited pairs have left triggerPairs_, where EndPairsOf looks, so they need no `alive`
        // check.
        TriggerPair& p = exitedTriggers_[static_cast<size_t>(ev.pair)];
        if (Collider* a = p.ca.get(); a && p.cb) SendTrigger(ev.kind, a, p.cb.get());
        if (Collider* b = p.cb.get(); b && p.ca) SendTrigger(ev.kind, b, p.ca.get());
        break;
      }
      case EventKind::CollisionEnter:
      case EventKind::CollisionStay: {
        ContactPair& p = contactPairs_[static_cast<size_t>(ev.pair)];
        if (!p.alive) break;
        p.announced = true;
        SendCollision(ev.kind, p, true);
        if (!p.alive) break;
        SendCollision(ev.kind, p, false);
        break;
      }
      case EventKind::CollisionExit: {
        const ContactPair& p = exitedContacts_[static_cast<size_t>(ev.pair)];
        SendCollision(ev.kind, p, true);
        SendCollision(ev.kind, p, false);
        break;
      }
    }
  }
  events_.clear();
  // GatherEvents borrows the exit lists as sort scratch, so they must be empty again by then.
  exitedTriggers_.clear();
  exitedContacts_.clear();
  // Pairs ended during delivery were only marked. Removing them now keeps the rest in key order,
  // which the next comparison relies on.
  std::erase_if(triggerPairs_, [](const TriggerPair& p) { return !p.alive; });
  std::erase_if(contactPairs_, [](const ContactPair& p) { return !p.alive; });
  delivering_ = false;
}

// Has to run while both colliders of a pair still exist, since the exits are sent only if both
// references resolve.
void PhysicsWorldImpl::EndPairsOf(ColliderState* s) {
  const uint32_t id = s->id;
  // Collect first: exit callbacks may end further pairs.
  std::vector<TriggerPair> triggers;
  std::vector<ContactPair> contacts;
  for (TriggerPair& p : triggerPairs_) {
    if (!p.alive || (p.key.a != id && p.key.b != id)) continue;
    // Cleared before any callback runs, so a nested call for either collider does not send this
    // exit twice.
    p.alive = false;
    if (p.announced) triggers.push_back(p);
  }
  for (ContactPair& p : contactPairs_) {
    if (!p.alive || (p.key.a != id && p.key.b != id)) continue;
    p.alive = false;
    if (p.announced) contacts.push_back(p);
  }
  // During delivery, erasing would shift the entries that queued indices and Deliver's reference
  // point to, so removal is left to Deliver.
  if (!delivering_) {
    std::erase_if(triggerPairs_, [](const TriggerPair& p) { return !p.alive; });
    std::erase_if(contactPairs_, [](const ContactPair& p) { return !p.alive; });
  }
  // These loops use local copies, which stay valid if a callback ends more pairs and changes the
  // member lists.
  for (const TriggerPair& p : triggers) {
    if (Collider* a = p.ca.get(); a && p.cb) SendTrigger(EventKind::TriggerExit, a, p.cb.get());
    if (Collider* b = p.cb.get(); b && p.ca) SendTrigger(EventKind::TriggerExit, b, p.ca.get());
  }
  for (const ContactPair& p : contacts) {
    SendCollision(EventKind::CollisionExit, p, true);
    SendCollision(EventKind::CollisionExit, p, false);
  }
}

}  // namespace dj
