// Timed sequences: C++20 coroutines owned by a component. A sequence waits for the next
// frame, the next physics step, the end of the frame, seconds of scaled or real time, a
// condition, or another sequence; it ends when it returns, when stopped, or when its
// owner is disabled or destroyed.
//
//   Sequence LevelTimer::Countdown() {
//     while (currentTime > 0) { co_await WaitForSeconds(1); ... }
//   }
//   StartSequence(Countdown());
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace dj {

class Scheduler;
class Component;

/// Names a started sequence; empty or stale handles are ignored by Stop.
struct SequenceHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const SequenceHandle&) const = default;
  /// True while the sequence has neither finished nor been stopped.
  bool running() const;
};

/// The return type of a sequence coroutine. Hand it to Component::StartSequence, or
/// co_await it inside another sequence to run it as a nested step.
class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { Handle h = handle_; handle_ = {}; return h; }
  bool valid() const { return bool(handle_); }

  // Awaiting a Sequence starts it under the same owner and waits for it to finish.
  bool await_ready() const noexcept { return false; }
  /// Starts this sequence; false (no suspension) when it finished at once.
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, PhysicsStep, EndOfFrame, ScaledSeconds, RealSeconds, Until, Sequence };
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
void Suspend(Sequence::Handle h, WaitKind kind, double seconds, std::function<bool()> until, SequenceHandle other);
bool SuspendForSequence(Sequence::Handle h, SequenceHandle other);
}  // namespace detail

/// Resumes after the next frame's updates.
struct NextFrame : detail::WaitBase {
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::NextFrame, 0, {}, {}); }
};
/// Resumes after the next physics step (its callbacks, simulation and contacts).
struct WaitForFixedUpdate : detail::WaitBase {
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::PhysicsStep, 0, {}, {}); }
};
/// Resumes after this frame has rendered.
struct WaitForEndOfFrame : detail::WaitBase {
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::EndOfFrame, 0, {}, {}); }
};
/// Resumes once `seconds` of scaled time have passed (frozen while the time scale is 0).
struct WaitForSeconds : detail::WaitBase {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::ScaledSeconds, seconds, {}, {}); }
};
/// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitForSecondsRealtime : detail::WaitBase {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::RealSeconds, seconds, {}, {}); }
};
/// Resumes in the first frame (after updates) in which the condition holds.
struct WaitUntil : detail::WaitBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Sequence::Handle h) { detail::Suspend(h, detail::WaitKind::Until, 0, condition, {}); }
};
struct WaitWhile : detail::WaitBase {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(Sequence::Handle h) {
    auto c = condition;
    detail::Suspend(h, detail::WaitKind::Until, 0, [c] { return !c(); }, {});
  }
};
/// Resumes when another started sequence finishes or is stopped.
struct WaitForSequence : detail::WaitBase {
  SequenceHandle other;
  explicit WaitForSequence(SequenceHandle o) : other(o) {}
  bool await_ready() const { return !other.running(); }
  bool await_suspend(Sequence::Handle h) { return detail::SuspendForSequence(h, other); }
};

}  // namespace dj
