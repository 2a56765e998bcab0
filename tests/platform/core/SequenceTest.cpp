// Timed sequences: every wait kind, nesting, stopping, and ending with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// A coroutine on the component writes to a log before and after its wait, so the log's order and
// frame numbers show when the scheduler resumed it. StartSequence runs the body up to its first
// unmet wait, and engine ticks carry it on from there. The fixture builds an engine, an object and
// a component for a test, and the tests advance time by hand and then compare logs or the
// scheduler's running count.
class Seq : public Component {
  DJ_TYPE(Seq, Component)
 public:
  std::vector<std::string> log;
  bool flag = false;

  Sequence Frames() {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
  }
  Sequence Seconds(double s) {
    co_await WaitForSeconds(s);
    log.push_back("scaled at " + std::to_string(Time::frameCount()));
  }
  Sequence RealSeconds(double s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real at " + std::to_string(Time::frameCount()));
  }
  Sequence Physics() {
    co_await WaitForFixedUpdate{};
    log.push_back(std::string("physics in step=") + (Time::inFixedTimeStep() ? "yes" : "no"));
  }
  Sequence EndOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
  }
  Sequence Until() {
    // The predicate reads the member through the captured pointer, so it sees a change made
    // between two ticks.
    co_await WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  Sequence Child() {
    log.push_back("child begin");
    co_await NextFrame{};
    log.push_back("child end");
  }
  Sequence Parent() {
    log.push_back("parent begin");
    co_await Child();
    log.push_back("parent end");
  }
  Sequence Instant() {
    log.push_back("instant");
    // The co_return makes this a coroutine although it waits for nothing; an await on it completes
    // without costing a frame.
    co_return;
  }
  Sequence ParentOfInstant() {
    co_await Instant();
    log.push_back("after instant");
  }
  Sequence Forever() {
    // Has no end of its own, so a test that starts it has to stop it or end its owner.
    for (;;) {
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
  Sequence StopSelf() {
    log.push_back("before");
    // Called while this sequence is itself executing: the body still runs on to the next co_await
    // and is not resumed after it.
    StopAllSequences();
    co_await NextFrame{};
    log.push_back("never");
  }
  void Update() override {}
};
DJ_REGISTER(Seq) {}

class SequenceTest : public ::testing::Test {
 protected:
  // Must stay declared before seq, because members initialise in declaration order and seq is
  // created from this engine's scene.
  Engine engine;
  Seq* seq = engine.activeScene().CreateObject("S")->AddComponent<Seq>();
  void Frames(int n, double dt = 0.01) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

TEST_F(SequenceTest, StartRunsToTheFirstWaitThenOncePerFrame) {
  seq->StartSequence(seq->Frames());
  EXPECT_EQ(seq->log, (std::vector<std::string>{"start"}));
  // The first line was logged inside StartSequence, before any tick; the two ticks then resume the
  // body at frame counts 1 and 2.
  Frames(2);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"start", "frame 1", "frame 2"}));
}

TEST_F(SequenceTest, ScaledSecondsFreezeWithTimeScaleRealSecondsDoNot) {
  // Frames of 1/64 s add up exactly, so 0.125 s is exactly 8 frames.
  seq->StartSequence(seq->Seconds(0.125));
  seq->StartSequence(seq->RealSeconds(0.125));
  // With scale 0 the scaled clock gains nothing in 16 frames while the real one passes 0.125 s at
  // frame 8. The scaled wait then needs 8 frames at scale 1, which puts it at frame 16 + 8 = 24.
  Time::SetTimeScale(0);
  Frames(16, 1.0 / 64);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"real at 8"}));
  Time::SetTimeScale(1);
  Frames(8, 1.0 / 64);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"real at 8", "scaled at 24"}));
}

TEST_F(SequenceTest, PhysicsStepWaitResumesAfterTheNextStep) {
  seq->StartSequence(seq->Physics());
  Frames(1);  // 0.01 s: no step yet
  EXPECT_TRUE(seq->log.empty());
  // Total time is now 0.02 s, enough for a step. The logged "yes" shows that the body resumes
  // inside the physics phase, not later in the frame.
  Frames(1);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"physics in step=yes"}));
}

TEST_F(SequenceTest, EndOfFrameAndUntil) {
  seq->StartSequence(seq->EndOfFrame());
  seq->StartSequence(seq->Until());
  Frames(1);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"end of frame"}));
  seq->flag = true;
  Frames(1);
  EXPECT_EQ(seq->log.back(), "until");
}

TEST_F(SequenceTest, AwaitingASequenceWaitsForItToFinish) {
  seq->StartSequence(seq->Parent());
  EXPECT_EQ(seq->log, (std::vector<std::string>{"parent begin", "child begin"}));
  Frames(1);
  // The parent resumes in the same frame in which its child ends, not one frame later.
  EXPECT_EQ(seq->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
  seq->log.clear();
  seq->StartSequence(seq->ParentOfInstant());
  EXPECT_EQ(seq->log, (std::vector<std::string>{"instant", "after instant"}));
}

TEST_F(SequenceTest, WaitForAStartedSequence) {
  SequenceHandle child = seq->StartSequence(seq->Child());
  // A static function takes the pointer and handle as parameters, which are copied into the
  // coroutine frame and so outlive the suspension. Captures of a temporary lambda would not.
  struct Waiter {
    static Sequence Run(Seq* s, SequenceHandle h) {
      co_await WaitForSequence(h);
      s->log.push_back("waiter done");
    }
  };
  seq->StartSequence(Waiter::Run(seq, child));
  Frames(1);
  EXPECT_EQ(seq->log.back(), "waiter done");
  EXPECT_FALSE(child.running());
}

TEST_F(SequenceTest, StopByHandleAndStopAll) {
  SequenceHandle a = seq->StartSequence(seq->Forever());
  seq->StartSequence(seq->Forever());
  Frames(1);
  EXPECT_EQ(seq->log.size(), 2u);
  seq->StopSequence(a);
  Frames(1);
  // Two lines came from the first frame, and only the second sequence added one here, so stopping
  // by handle leaves its sibling running.
  EXPECT_EQ(seq->log.size(), 3u);
  seq->StopAllSequences();
  Frames(3);
  EXPECT_EQ(seq->log.size(), 3u);
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, EndsWhenOwnerDisabledOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Seq*)> end;
  };
  for (const Case& c : {Case{"disable", [](Seq* s) { s->SetEnabled(false); }},
                        Case{"deactivate", [](Seq* s) { s->gameObject()->SetActive(false); }},
                        Case{"destroy", [](Seq* s) { Destroy(s->gameObject()); }}}) {
    Seq* s = engine.activeScene().CreateObject(c.name)->AddComponent<Seq>();
    s->StartSequence(s->Forever());
    Frames(1);
    size_t n = s->log.size();
    c.end(s);
    Frames(1);
    // A destroyed component must not be touched again, so that case is checked only through the
    // running count after the loop.
    if (std::string(c.name) != "destroy") {
      EXPECT_EQ(s->log.size(), n) << c.name;
      // Re-enabling does not resurrect it.
      s->SetEnabled(true);
      s->gameObject()->SetActive(true);
      Frames(2);
      EXPECT_EQ(s->log.size(), n) << c.name;
    }
  }
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, StoppingFromInsideEndsAtTheNextWait) {
  seq->StartSequence(seq->StopSelf());
  Frames(2);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, DisabledOwnerRefusesToStart) {
  seq->SetEnabled(false);
  SequenceHandle h = seq->StartSequence(seq->Frames());
  // The refused start gives a handle that tests false. The empty log also shows that calling
  // Frames() runs none of its body by itself.
  EXPECT_FALSE(h);
  EXPECT_TRUE(seq->log.empty());
}

}  // namespace dj
