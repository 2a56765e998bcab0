// Scheduler and Sequence: coroutine frames, wait lists and their resumption.
#include "platform/core/Scheduler.h"

#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dj {

// ---- Sequence ---------------------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
  // Exceptions never cross a component boundary: log and end the sequence.
  try {
    // The coroutine calls this from inside its own catch block, so a bare rethrow recovers the
    // exception with its type. Returning normally takes the coroutine to its final suspend point,
    // where Resume sees it as done and calls Finish.
    throw;
  } catch (const std::exception& e) {
    Log::Error("Sequence", std::string("A sequence threw and was ended: ") + e.what());
  } catch (...) {
    Log::Error("Sequence", "A sequence threw and was ended");
  }
}

// Destroys the frame already held before taking the new one, as nothing else would free it. The
// self check stops an assignment to itself from destroying the frame it keeps.
Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

// Frees only a sequence that was never started: Release empties handle_, and from then on the
// scheduler destroys the frame.
Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The child's frame passes to the scheduler here. A false result means the child has already
// finished, so the awaiting coroutine carries on without suspending.
bool Sequence::await_suspend(Handle awaiting) {
  Scheduler* s = awaiting.promise().scheduler;
  assert(s && "a Sequence can only be awaited inside a started sequence");
  return s->StartNested(awaiting, Release());
}

bool SequenceHandle::running() const {
  Engine* e = Engine::Current();
  return e && e->scheduler().IsRunning(*this);
}

namespace detail {
// Launch fills in the promise's scheduler before the first resume, so it is set by the time a
// coroutine body reaches a wait.
void Suspend(Sequence::Handle h, WaitKind kind, double seconds, std::function<bool()> until, SequenceHandle other) {
  Scheduler* s = h.promise().scheduler;
  assert(s && "waits only work inside a started sequence");
  s->Suspend(h, kind, seconds, std::move(until), other);
}
bool SuspendForSequence(Sequence::Handle h, SequenceHandle other) {
  Scheduler* s = h.promise().scheduler;
  assert(s);
  return s->WaitFor(h, other);
}
}  // namespace detail

// ---- Scheduler ----------------------------------------------------------------

Scheduler::Scheduler() {
  entries_.emplace_back();  // slot 0 unused so an empty handle never matches
  entries_[0].generation = 0;
}

// Destroys the suspended frames directly instead of through Finish, so no waiting sequence is
// woken during teardown.
Scheduler::~Scheduler() {
  for (Entry& e : entries_)
    if (e.active && e.handle) e.handle.destroy();
}

// Hands out a slot under a new generation, which makes handles to its former user stale: if slot 3
// was used at generation 7, it returns at 8 and the handle {3, 7} no longer matches. The vector
// may grow here, so no Entry reference may be held across a call.
uint32_t Scheduler::Allocate() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  uint32_t gen = e.generation + 1;
  // Generation 0 marks an empty handle, so a counter that wraps skips to 1.
  if (gen == 0) gen = 1;
  e = Entry{};
  e.generation = gen;
  e.active = true;
  return slot;
}

SequenceHandle Scheduler::Launch(Component* owner, Sequence::Handle h) {
  uint32_t slot = Allocate();
  Entry& e = entries_[slot];
  e.handle = h;
  e.owner = owner;
  e.ownerRaw = owner;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  if (owner) owner->sequenceCount_++;
  // Built before Resume, because the sequence may finish in its first run, and its slot may then
  // be reused under another generation. The reference e may also dangle by then.
  SequenceHandle handle{slot, e.generation};
  Resume(slot);
  return handle;
}

SequenceHandle Scheduler::Start(Component* owner, Sequence sequence) {
  if (!sequence.valid()) return {};
  return Launch(owner, sequence.Release());
}

// Launch runs the child up to its first wait while the parent is still marked as running. The
// parent's wait is recorded only if the child is still going, since a finished child has nothing
// left to wake it with.
bool Scheduler::StartNested(Sequence::Handle parent, Sequence::Handle child) {
  uint32_t parentSlot = parent.promise().slot;
  Component* owner = entries_[parentSlot].owner.get();
  SequenceHandle h = Launch(owner, child);
  if (!IsRunning(h)) return false;
  // Looked up only after Launch, which may have reallocated entries_.
  Entry& p = entries_[parentSlot];
  p.wait = detail::WaitKind::Sequence;
  p.waitingFor = h;
  return true;
}

bool Scheduler::WaitFor(Sequence::Handle parent, SequenceHandle other) {
  // Finish wakes waiters just once, so waiting on a sequence that has already ended would never be
  // resumed.
  if (!IsRunning(other)) return false;
  Entry& p = entries_[parent.promise().slot];
  p.wait = detail::WaitKind::Sequence;
  p.waitingFor = other;
  return true;
}

void Scheduler::Suspend(Sequence::Handle h, detail::WaitKind kind, double seconds, std::function<bool()> until,
                        SequenceHandle) {
  uint32_t slot = h.promise().slot;
  Entry& e = entries_[slot];
  e.wait = kind;
  e.suspendFrame = frame_counter_;
  // The generation travels with the slot so that a list item left behind by a stopped sequence is
  // recognised and skipped later.
  Waiting w{slot, e.generation};
  switch (kind) {
    case detail::WaitKind::PhysicsStep:
      physics_.push_back(w);
      break;
    case detail::WaitKind::EndOfFrame:
      endOfFrame_.push_back(w);
      break;
    case detail::WaitKind::ScaledSeconds:
      // Stored as an absolute time: a wait of 1.5 s begun at 10.0 is due at 11.5. With no clock
      // set, the start counts as 0.
      e.wakeTime = (scaledNow ? scaledNow() : 0) + seconds;
      frame_.push_back(w);
      break;
    case detail::WaitKind::RealSeconds:
      e.wakeTime = (realNow ? realNow() : 0) + seconds;
      frame_.push_back(w);
      break;
    case detail::WaitKind::Until:
      e.until = std::move(until);
      frame_.push_back(w);
      break;
    default:
      frame_.push_back(w);
      break;
  }
}

void Scheduler::Resume(uint32_t slot) {
  {
    Entry& e = entries_[slot];
    if (!e.active || e.cancelled) return;
    e.running = true;
    // Cleared before resuming; the next co_await sets it again. An old list item therefore can't
    // match a wait that is already over.
    e.wait = detail::WaitKind::None;
    e.until = nullptr;
  }
  Sequence::Handle h = entries_[slot].handle;
  h.resume();
  // The vector may have grown while the sequence ran: index again.
  Entry& e = entries_[slot];
  e.running = false;
  // Stop only flags a sequence that is running, so its frame is destroyed here, once control has
  // left it.
  if (h.done() || e.cancelled) Finish(slot);
}

void Scheduler::Finish(uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.active) return;
  // Copied before the slot is released, as the loop below still has to recognise waiters by this
  // handle.
  SequenceHandle done{slot, e.generation};
  if (e.handle) e.handle.destroy();
  if (Component* owner = e.owner.get()) owner->sequenceCount_--;
  e.active = false;
  e.handle = {};
  e.until = nullptr;
  e.owner = nullptr;
  e.ownerRaw = nullptr;
  free_.push_back(slot);
  // Wake the sequences waiting for this one.
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    // Indexed afresh on each pass, and the size is read again too, because Resume can start
    // sequences and grow entries_.
    Entry& w = entries_[i];
    if (w.active && !w.running && w.wait == detail::WaitKind::Sequence && w.waitingFor == done) {
      w.waitingFor = {};
      Resume(i);
    }
  }
}

void Scheduler::Stop(SequenceHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = entries_[handle.slot];
  e.cancelled = true;
  // A running sequence (stopping itself, or its owner being disabled from inside it)
  // ends when it next suspends.
  if (!e.running) Finish(handle.slot);
}

void Scheduler::StopAll(const Component* owner) {
  if (!owner) return;
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Compares the plain address without dereferencing it, so the match doesn't depend on what the
    // owner Ref returns.
    if (e.active && !e.cancelled && e.ownerRaw == owner) Stop({i, e.generation});
  }
}

// A cancelled sequence counts as ended even while its body is still executing towards its next
// suspension.
bool Scheduler::IsRunning(SequenceHandle h) const {
  if (h.slot == 0 || h.slot >= entries_.size()) return false;
  const Entry& e = entries_[h.slot];
  return e.active && !e.cancelled && e.generation == h.generation;
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (const Entry& e : entries_)
    if (e.active && !e.cancelled) ++n;
  return n;
}

void Scheduler::ResumePhysicsStep() {
  scratch_.clear();
  // The swap leaves physics_ empty, so a sequence that waits for another physics step is queued
  // for the next call, not this one, and the list being walked isn't modified.
  scratch_.swap(physics_);
  for (const Waiting& w : scratch_) {
    Entry& e = entries_[w.slot];
    if (e.active && e.generation == w.generation && e.wait == detail::WaitKind::PhysicsStep) Resume(w.slot);
  }
  scratch_.clear();
}

// Uses the same scratch_ as ResumePhysicsStep, so neither may be called from inside the other.
void Scheduler::ResumeEndOfFrame() {
  scratch_.clear();
  scratch_.swap(endOfFrame_);
  for (const Waiting& w : scratch_) {
    Entry& e = entries_[w.slot];
    if (e.active && e.generation == w.generation && e.wait == detail::WaitKind::EndOfFrame) Resume(w.slot);
  }
  scratch_.clear();
}

void Scheduler::ResumeFrame(double scaledTime, double realTime) {
  // The list being walked and the one refilled trade places each frame, so both keep
  // their capacity (a steady frame allocates nothing).
  std::vector<Waiting>& list = frameScratch_;
  list.clear();
  list.swap(frame_);
  for (const Waiting& w : list) {
    Entry* e = &entries_[w.slot];
    if (!e->active || e->generation != w.generation) continue;
    bool due = false;
    // A wait begun in frame 7 can end in frame 8 at the earliest, even WaitForSeconds(0). SetFrame
    // must therefore advance the counter between calls.
    bool later = e->suspendFrame < frame_counter_;
    switch (e->wait) {
      case detail::WaitKind::NextFrame: due = later; break;
      case detail::WaitKind::ScaledSeconds: due = later && scaledTime >= e->wakeTime; break;
      case detail::WaitKind::RealSeconds: due = later && realTime >= e->wakeTime; break;
      // The condition is evaluated only from the following frame on, and an empty one counts as
      // met.
      case detail::WaitKind::Until: due = later && (!e->until || e->until()); break;
      default: continue;  // now waiting for something else
    }
    e = &entries_[w.slot];  // the condition may have started sequences
    if (due) {
      Resume(w.slot);
    } else if (e->active && e->generation == w.generation) {
      // Not due yet, so it is queued again for the next frame. The slot is checked once more
      // because the condition can run arbitrary code.
      frame_.push_back(w);
    }
  }
}

}  // namespace dj
