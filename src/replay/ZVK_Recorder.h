// ZVK_Recorder: records one vehicle, one physics step at a time (its six inputs, world
// pose and body velocities), into an in-memory clip and plays the clip back on the same
// vehicle: every played step writes the inputs, the pose and the velocities back, so the
// replay follows the recorded path while the vehicle's own sounds, wheels and lights react
// to the replayed inputs. The scene manager gives every spawned vehicle one when its
// `useRecord` is on and forwards its record, play and stop commands by name.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/math/Quaternion.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_Recorder : public ZVK_Core {
  DJ_TYPE(ZVK_Recorder, ZVK_Core)
 public:
  enum class RecorderMode : int { Neutral = 0, Record = 1, Play = 2 };

  struct PlayerInput {
    float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, clutchInput = 0, boostInput = 0;
  };
  struct PlayerTransform {
    Vector3 position;
    Quaternion rotation;
  };
  struct PlayerRigidBody {
    Vector3 velocity;
    Vector3 angularVelocity;
  };
  /// A saved recording; made once when a recording is saved and never changed after.
  struct RecordedClip {
    std::string recordName;
    std::vector<PlayerInput> inputs;
    std::vector<PlayerTransform> transforms;
    std::vector<PlayerRigidBody> rigids;
    size_t frames() const { return inputs.size(); }
  };

  static constexpr int INITIAL_CAPACITY = 3600;

  RecorderMode mode = RecorderMode::Neutral;
  float maxRecordingDuration = 300;  ///< s of scaled time
  int maxRecordingFrames = 18000;
  /// The last saved clip (none while empty).
  std::shared_ptr<const RecordedClip> recordedClip;

  /// Binds the recorder to a vehicle (the scene manager's choice); otherwise the first
  /// controller on this object or above is used.
  void SetVehicle(ZVK_CarControllerV4* vehicle) { vehicle_ = vehicle; }
  ZVK_CarControllerV4* Vehicle();

  void Record();
  void Play();
  void Stop();
  void ClearRecordedClip() { recordedClip.reset(); }
  void ClearRecordedClipAsync();

  /// Frames recorded so far in the recording in progress.
  size_t recordingFrames() const { return recordingInputs.size(); }
  float recordingTime() const { return recordingTime_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RecordFrame();
  void PlayFrame();
  void SaveRecording();
  void ClearRecordingData();
  Sequence ClearClipLater();

  Ref<ZVK_CarControllerV4> vehicle_;
  float recordingTime_ = 0;
  double playbackTime_ = 0;  // a double: the index of a long replay never repeats or skips a frame
  std::vector<PlayerInput> recordingInputs;
  std::vector<PlayerTransform> recordingTransforms;
  std::vector<PlayerRigidBody> recordingRigidbodies;
};

DJ_ENUM(ZVK_Recorder::RecorderMode, "Neutral", "Record", "Play");

}  // namespace dj
