// ZVK_Recorder: modes, recording and playing one frame per physics step, saving and
// clearing.
#include "replay/ZVK_Recorder.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/DateTime.h"
#include "platform/device/GarbageCollector.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Moves between neutral, recording and playing, with mode deciding what each physics step does.
// Recording appends to three parallel lists, one entry each per step; saving copies them into a
// new clip and empties them. Playing reads that clip by index and writes it back to the vehicle,
// whose externalController flag is on meanwhile. Stop is the common way out: it saves a recording
// in progress, resets playback and hands the vehicle back.
DJ_REGISTER(ZVK_Recorder) {
  using R = ZVK_Recorder;
  t.State("mode", &R::mode);
  t.Field("maxRecordingDuration", &R::maxRecordingDuration);
  t.Field("maxRecordingFrames", &R::maxRecordingFrames);
  t.Method("Record", &R::Record);
  t.Method("Play", &R::Play);
  t.Method("Stop", &R::Stop);
  t.Method("ClearRecordedClip", &R::ClearRecordedClip);
}

namespace {
constexpr const char* kTag = "ZVK";
// 4 * 3600 = 14400 entries; a list with more capacity than this is replaced when cleared.
constexpr size_t kShrinkAbove = 4 * ZVK_Recorder::INITIAL_CAPACITY;

// Clearing a vector keeps its memory, which suits the next recording. After a very long one, the
// swap frees the big block and leaves room for 3600 entries.
template <class T>
void ClearList(std::vector<T>& list) {
  list.clear();
  if (list.capacity() > kShrinkAbove) {
    std::vector<T> fresh;
    fresh.reserve(ZVK_Recorder::INITIAL_CAPACITY);
    list.swap(fresh);
  }
}
}  // namespace

// Looks for a controller only while none is bound, so a vehicle given through SetVehicle wins. The
// result can be null, and callers check it.
ZVK_CarControllerV4* ZVK_Recorder::Vehicle() {
  if (!vehicle_) vehicle_ = CarController();
  return vehicle_.get();
}

void ZVK_Recorder::Awake() {
  recordingInputs.reserve(INITIAL_CAPACITY);
  recordingTransforms.reserve(INITIAL_CAPACITY);
  recordingRigidbodies.reserve(INITIAL_CAPACITY);
}

void ZVK_Recorder::OnEnable() { ClearRecordingData(); }

void ZVK_Recorder::OnDisable() {
  // Stop comes first because it saves a running recording; clearing before it would lose the
  // frames.
  Stop();
  ClearRecordingData();
}

void ZVK_Recorder::OnDestroy() {
  ClearRecordingData();
  recordedClip.reset();
  // Swapping with an empty vector releases the memory, which clear() alone would keep.
  std::vector<PlayerInput>().swap(recordingInputs);
  std::vector<PlayerTransform>().swap(recordingTransforms);
  std::vector<PlayerRigidBody>().swap(recordingRigidbodies);
}

// A toggle: the second call saves and returns to neutral. The vehicle is released from external
// control in both cases, so a recording started during playback captures its normal driving.
void ZVK_Recorder::Record() {
  if (mode == RecorderMode::Record) {
    SaveRecording();
    mode = RecorderMode::Neutral;
  } else {
    ClearRecordingData();
    mode = RecorderMode::Record;
  }
  if (ZVK_CarControllerV4* v = Vehicle()) v->externalController = false;
}

// A toggle as well. With no clip, or an empty one, it only warns and leaves the mode unchanged.
void ZVK_Recorder::Play() {
  if (mode == RecorderMode::Play) {
    Stop();
    return;
  }
  if (recordedClip && recordedClip->frames() > 0) {
    mode = RecorderMode::Play;
    playbackTime_ = 0;
    if (ZVK_CarControllerV4* v = Vehicle()) v->externalController = true;
    return;
  }
  Log::Warning(kTag, "ZVK_Recorder: No recorded clip available to play.");
}

void ZVK_Recorder::Stop() {
  if (mode == RecorderMode::Record) SaveRecording();
  mode = RecorderMode::Neutral;
  playbackTime_ = 0;
  if (ZVK_CarControllerV4* v = Vehicle()) v->externalController = false;
}

void ZVK_Recorder::ClearRecordedClipAsync() { StartSequence(ClearClipLater()); }

Sequence ZVK_Recorder::ClearClipLater() {
  recordedClip.reset();
  // The clip is dropped at once and the collection waits for the next frame, which keeps the two
  // apart.
  co_await NextFrame{};
  if (GarbageCollector::isIncremental()) GarbageCollector::CollectIncremental(1000000);
}

void ZVK_Recorder::Update() {
  // Time adds up per rendered frame while entries are added per physics step, so the duration and
  // frame limits are independent.
  if (mode == RecorderMode::Record) recordingTime_ += Time::deltaTime();
}

void ZVK_Recorder::FixedUpdate() {
  if (mode == RecorderMode::Play) PlayFrame();
  else if (mode == RecorderMode::Record) RecordFrame();
}

void ZVK_Recorder::RecordFrame() {
  // Whichever limit comes first ends the recording, and Stop saves it. With the defaults, a 0.02 s
  // step reaches 300 s at about 15000 frames; a 0.01 s step reaches 18000 frames at about 180 s.
  if (recordingTime_ >= maxRecordingDuration || static_cast<int>(recordingInputs.size()) >= maxRecordingFrames) {
    Log::Warning(kTag, "ZVK_Recorder: Maximum recording duration/frames reached. Stopping recording.");
    Stop();
    return;
  }
  ZVK_CarControllerV4* v = Vehicle();
  if (!v) {
    Stop();
    return;
  }
  recordingInputs.push_back({v->throttleInput, v->brakeInput, v->steerInput, v->handbrakeInput, v->clutchInput,
                             v->boostInput});
  recordingTransforms.push_back({v->transform().position(), v->transform().rotation()});
  // Without a rigidbody, zero velocities are still stored, so the three lists stay equally long
  // and one index fits them all.
  PlayerRigidBody body;
  if (Rigidbody* rb = v->Rigid()) body = {rb->velocity(), rb->angularVelocity()};
  recordingRigidbodies.push_back(body);
}

void ZVK_Recorder::PlayFrame() {
  const RecordedClip* clip = recordedClip.get();
  if (!clip || clip->inputs.empty()) {
    Stop();
    return;
  }
  const double step = Time::fixedDeltaTime();
  playbackTime_ += step;
  // Repeated addition can leave the quotient just under a whole number. The small offset makes
  // 2.9999999999 count as 3, where a bare floor would repeat frame 2.
  const size_t index = static_cast<size_t>(std::floor(playbackTime_ / step + 1e-9));
  ZVK_CarControllerV4* v = Vehicle();
  // Running past the last frame is the normal end of playback; Stop then clears
  // externalController.
  if (index >= clip->inputs.size() || index >= clip->transforms.size() || index >= clip->rigids.size() || !v) {
    Stop();
    return;
  }
  const PlayerInput& in = clip->inputs[index];
  v->throttleInput = in.throttleInput;
  v->brakeInput = in.brakeInput;
  v->steerInput = in.steerInput;
  v->handbrakeInput = in.handbrakeInput;
  v->clutchInput = in.clutchInput;
  v->boostInput = in.boostInput;
  v->transform().SetPosition(clip->transforms[index].position);
  v->transform().SetRotation(clip->transforms[index].rotation);
  // The velocities are restored along with the pose, so the body keeps moving as recorded between
  // steps.
  if (Rigidbody* rb = v->Rigid()) {
    rb->SetVelocity(clip->rigids[index].velocity);
    rb->SetAngularVelocity(clip->rigids[index].angularVelocity);
  }
}

void ZVK_Recorder::SaveRecording() {
  // An empty recording leaves the previous clip in place.
  if (!recordingInputs.empty()) {
    // A new clip is made each time, so anyone still holding the old one keeps it unchanged. The
    // lists are copied, not moved, so their capacity serves the next recording.
    auto clip = std::make_shared<RecordedClip>();
    clip->recordName = "Recording_" + DateTime::Now().ToString("yyyyMMdd_HHmmss");
    clip->inputs = recordingInputs;
    clip->transforms = recordingTransforms;
    clip->rigids = recordingRigidbodies;
    recordedClip = std::move(clip);
    Log::Info(kTag, "ZVK_Recorder: Saved recording with " + std::to_string(recordedClip->frames()) + " frames.");
  }
  ClearRecordingData();
}

void ZVK_Recorder::ClearRecordingData() {
  ClearList(recordingInputs);
  ClearList(recordingTransforms);
  ClearList(recordingRigidbodies);
  // The time must be reset with the lists, or the next recording would reach its duration limit
  // early.
  recordingTime_ = 0;
}

}  // namespace dj
