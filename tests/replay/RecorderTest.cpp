// The recorder on the sample car: record toggles and their saved frame counts, play
// without a clip, playback length and hand-back, the frame limit, the scene manager's
// relay, and a 60 s drive replayed within 1 cm.
#include <gtest/gtest.h>

#include <cmath>

#include "replay/ZVK_Recorder.h"
#include "vehicle/VehicleFixture.h"
#include "vehicle/scene/ZVK.h"

namespace dj::test {
namespace {

// Drives a recorder mounted on a spawned car by pressing its commands, stepping frames, and
// reading back its mode, the finished clip and the log. One call of Frames(1) is one physics step,
// so the frame counts in the tests are exact. Live controls go in through Input(), while
// externalController on the car shows whether playback has taken it over. The recorder is added
// after the car exists, and three frames pass before a test issues its first command.
class Recorder : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr);
    rec = car->gameObject()->AddComponent<ZVK_Recorder>();
    Frames(3);
  }
  // Searching backwards from position 0 can match only at the start of a line, so this counts log
  // lines that open with the prefix, whatever frame count follows.
  int Saved() const {
    int n = 0;
    for (auto& l : log.lines())
      if (l.message.rfind("ZVK_Recorder: Saved recording with ", 0) == 0) ++n;
    return n;
  }
  ZVK_CarControllerV4* car = nullptr;
  ZVK_Recorder* rec = nullptr;
};

TEST_F(Recorder, RecordTwiceSavesOneFramePerPhysicsStep) {
  rec->Record();
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Record);
  Frames(37);
  rec->Record();
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Neutral);
  ASSERT_TRUE(rec->recordedClip);
  EXPECT_EQ(rec->recordedClip->frames(), 37u);
  EXPECT_EQ(rec->recordedClip->transforms.size(), 37u);
  EXPECT_EQ(rec->recordedClip->rigids.size(), 37u);
  EXPECT_EQ(rec->recordedClip->recordName.rfind("Recording_", 0), 0u);
  // The time stamp depends on the clock, so just the length is compared: 10 characters of prefix,
  // 8 of date, an underscore and 6 of time make 25.
  EXPECT_EQ(rec->recordedClip->recordName.size(), std::string("Recording_20240131_235959").size());
  EXPECT_EQ(log.lines().back().message, "ZVK_Recorder: Saved recording with 37 frames.");
  // Record and record again with no step in between: nothing saved, the clip stays.
  auto kept = rec->recordedClip;
  rec->Record();
  rec->Record();
  EXPECT_EQ(rec->recordedClip, kept);
  // The count would be 2 if the empty recording had been saved as well.
  EXPECT_EQ(Saved(), 1);
}

// Play is called while a recording runs, so a refusal has to leave that recording going as well as
// the car under its own control.
TEST_F(Recorder, PlayWithoutAClipWarnsAndChangesNothing) {
  rec->Record();
  rec->Play();
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Record);
  EXPECT_EQ(log.lines().back().message, "ZVK_Recorder: No recorded clip available to play.");
  EXPECT_FALSE(car->externalController);
}

TEST_F(Recorder, PlaybackAppliesFramesOneToNMinusOneThenHandsBack) {
  rec->Record();
  Input().throttleInput = 1;
  Frames(10);
  // The live throttle is released before playback, so the throttle values compared below have to
  // come from the clip.
  Input().throttleInput = 0;
  rec->Stop();
  ASSERT_EQ(rec->recordedClip->frames(), 10u);
  rec->Play();
  EXPECT_TRUE(car->externalController);
  // Frame 0 is never applied: the first step after Play already uses index 1. With 10 recorded
  // frames the loop covers indices 1 to 9, and the recorder must still be playing after the last
  // of them.
  for (size_t k = 1; k < 10; ++k) {
    Frames(1);
    ASSERT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Play) << k;
    EXPECT_FLOAT_EQ(car->throttleInput, rec->recordedClip->inputs[k].throttleInput);
  }
  Frames(1);  // index 10: past the end
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Neutral);
  EXPECT_FALSE(car->externalController);
  // Record during a playback starts a new recording and hands the car back.
  rec->Play();
  // Two steps into a clip of 10 frames, so the playback is still running when Record interrupts
  // it.
  Frames(2);
  rec->Record();
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Record);
  EXPECT_FALSE(car->externalController);
}

TEST_F(Recorder, FrameLimitStopsWithAWarningAndKeepsWhatWasRecorded) {
  rec->maxRecordingFrames = 25;
  rec->Record();
  // Runs 15 steps past the limit of 25. Nobody calls Stop, so the return to Neutral is the
  // recorder's own doing, and the clip must not grow afterwards.
  Frames(40);
  EXPECT_EQ(rec->mode, ZVK_Recorder::RecorderMode::Neutral);
  ASSERT_TRUE(rec->recordedClip);
  EXPECT_EQ(rec->recordedClip->frames(), 25u);
  bool warned = false;
  // The whole log is searched because other lines may follow the warning.
  for (auto& l : log.lines())
    warned |= l.message == "ZVK_Recorder: Maximum recording duration/frames reached. Stopping recording.";
  EXPECT_TRUE(warned);
}

TEST_F(Recorder, SixtySecondDriveReplaysWithinOneCentimetre) {
  const Vector3 start = car->transform().position();
  const Quaternion startRot = car->transform().rotation();
  rec->Record();
  const int steps = 3000;  // 60 s
  for (int i = 0; i < steps; ++i) {
    // Time is computed from the step index rather than summed up, so rounding does not build up
    // over 3000 steps.
    const float t = i * kStep;
    Input().throttleInput = t < 40 ? 0.7f : 0;
    Input().brakeInput = t >= 40 && t < 45 ? 0.6f : 0;
    // The steering swings between -0.5 and 0.5 about every 15.7 s, so the drive bends both ways
    // several times while the car accelerates, brakes and then rolls from 45 s on.
    Input().steerInput = 0.5f * std::sin(t * 0.4f);
    Frames(1);
  }
  // Leaves no live control held down that could push the car during the replay.
  Input() = ZVK_Inputs{};
  rec->Record();
  auto clip = rec->recordedClip;
  ASSERT_EQ(clip->frames(), static_cast<size_t>(steps));
  const Vector3 end = car->transform().position();
  ASSERT_GT(Vector3::Distance(start, end), 100);  // it really went somewhere

  ZVK::Transport(car, start, startRot);
  Frames(1);
  rec->Play();
  float worst = 0;
  // Stops at k = 2998, because each pass compares with frame k + 1 and 2999 is the last one. The
  // first comparison is therefore with frame 2.
  for (int k = 1; k + 1 < steps; ++k) {
    Frames(1);  // writes frame k, then one physics step: where frame k + 1 was recorded
    worst = std::max(worst, Vector3::Distance(car->transform().position(), clip->transforms[k + 1].position));
  }
  EXPECT_LT(worst, 0.01f);
  EXPECT_LT(Vector3::Distance(car->transform().position(), clip->transforms.back().position), 0.01f);
  // Puts the largest drift, in millimetres, into the test report, so a slow worsening is visible
  // before the limit is reached.
  RecordProperty("worst_mm", std::to_string(worst * 1000));
}

TEST_F(Recorder, SceneManagerGivesEverySpawnedCarARecorderAndRelaysItsCommands) {
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  manager->useRecord = true;
  // The fixture's own car was given its recorder by hand. A second car is needed to show that the
  // manager adds one, and useRecord is set before it spawns.
  ZVK_CarControllerV4* second = SpawnCar({6, 0.02f, 0});
  Frames(2);
  auto* own = second->gameObject()->GetComponent<ZVK_Recorder>();
  ASSERT_NE(own, nullptr);
  ZVK::StartStopRecord();
  Frames(5);
  EXPECT_EQ(own->mode, ZVK_Recorder::RecorderMode::Record);
  EXPECT_EQ(manager->recordMode, ZVK_SceneManager::RecordMode::Record);
  ZVK::StartStopReplay();  // no clip yet: a warning, and the recording goes on
  EXPECT_EQ(own->mode, ZVK_Recorder::RecorderMode::Record);
  ZVK::StopRecordReplay();
  ASSERT_TRUE(own->recordedClip);
  // Five steps ran between the start and the stop. The refused replay in between neither ended the
  // recording nor added a frame.
  EXPECT_EQ(own->recordedClip->frames(), 5u);
  ZVK::StartStopReplay();
  Frames(1);
  EXPECT_EQ(manager->recordMode, ZVK_SceneManager::RecordMode::Play);
  EXPECT_TRUE(second->externalController);
}

}  // namespace
}  // namespace dj::test
