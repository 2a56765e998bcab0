// Scheduler: owns the frames of running sequences and resumes them at their wait points.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace dj {

class Component;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  /// Takes the sequence, runs it up to its first wait and returns its handle.
  SequenceHandle Start(Component* owner, Sequence sequence);
  /// Starts `sequence` under the owner of `parent` and makes `parent` wait for it.
  /// Returns false when the nested sequence finished at once (parent continues).
  bool StartNested(Sequence::Handle parent, Sequence::Handle sequence);
  bool WaitFor(Sequence::Handle parent, SequenceHandle other);
  void Stop(SequenceHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(SequenceHandle handle) const;

  /// Phases of the frame (called by the engine).
  void ResumePhysicsStep();
  void ResumeFrame(double scaledTime, double realTime);
  void ResumeEndOfFrame();

  /// Called by waits inside a running sequence.
  void Suspend(Sequence::Handle h, detail::WaitKind kind, double seconds, std::function<bool()> until,
               SequenceHandle other);
  size_t runningCount() const;

  // Clock sources for seconds waits (set by the engine).
  std::function<double()> scaledNow, realNow;

 private:
  struct Entry {
    Sequence::Handle handle{};
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    uint32_t generation = 0;
    detail::WaitKind wait = detail::WaitKind::None;
    double wakeTime = 0;
    std::function<bool()> until;
    SequenceHandle waitingFor{};
    int64_t suspendFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool active = false;
  };
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  uint32_t Allocate();

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  struct Waiting {
    uint32_t slot, generation;
  };
  SequenceHandle Launch(Component* owner, Sequence::Handle h);
  std::vector<Waiting> physics_, frame_, endOfFrame_;
  std::vector<Waiting> scratch_, frameScratch_;
  int64_t frame_counter_ = 0;

 public:
  /// The engine's frame number, so frame waits resume no earlier than the next frame.
  void SetFrame(int64_t frame) { frame_counter_ = frame; }

 private:
};

}  // namespace dj
