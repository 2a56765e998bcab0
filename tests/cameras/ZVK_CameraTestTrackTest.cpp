// The chase camera rig as a scene file describes it (docs/cameras.md), on the test track
// behind the sample car as it drives off and turns.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/core/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/data/DataModule.h"
#include "platform/data/SceneFile.h"

namespace dj::testing {
namespace {

// The rig of docs/cameras.md.
constexpr const char* kRigScene = R"({"objects": [
  {"name": "ZVK Camera", "components": [{"type": "ZVK_Camera"}], "children": [
    {"name": "Pivot", "children": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 2000}},
        {"type": "AudioListener"}]}]}]}]})";

using ChaseCameraOnTestTrack = CameraFixture;

TEST_F(ChaseCameraOnTestTrack, RigOfTheDocsLoadsCleanlyAndAnnouncesItself) {
  AudioLoaders::Register();
  InstallSceneFiles(engine);
  // The capture is created after the two set-up calls, so the zero error and warning counts below
  // speak for the load itself.
  LogCapture log;
  SceneObject* announced = nullptr;
  // The handler must be in place before the load: no frame is stepped in this test, so the
  // announcement has to come from within LoadText.
  ZVK_Camera::OnCameraSpawned.Add([&](SceneObject* o) { announced = o; }, this);
  ASSERT_TRUE(SceneFile::LoadText(scene(), kRigScene, "rig"));
  // The event is static and the handler writes to a local of this test, so it is taken off again
  // under the same key, this, that it was added with.
  ZVK_Camera::OnCameraSpawned.RemoveAll(this);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  EXPECT_EQ(log.Count(Log::Level::Warning), 0);
  ZVK_Camera* cam = FindObjectOfType<ZVK_Camera>();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->actualCamera.get(), nullptr);
  EXPECT_EQ(announced, cam->gameObject());
  EXPECT_EQ(cam->pivot->name(), "Pivot");
  EXPECT_NE(cam->actualCamera->gameObject()->GetComponent<AudioListener>(), nullptr);
  EXPECT_EQ(ZVK_MainCameraProvider::MainCamera(), cam->actualCamera.get());
}

TEST_F(ChaseCameraOnTestTrack, TrackRigFollowsThePlayerCarAsItDrivesAndTurns) {
  AudioLoaders::Register();
  InstallSceneFiles(engine);
  LogCapture log;
  ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
  ZVK_Camera* cam = FindObjectOfType<ZVK_Camera>();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->actualCamera.get(), nullptr);
  // The scene manager hands the spawned player car to the camera at the end of its frame.
  ZVK_CarControllerV4* car = engine.FindWithTag("Player")->GetComponent<ZVK_CarControllerV4>();
  Step(1);
  ASSERT_EQ(cam->cameraTarget.playerVehicle.get(), car);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);

  // This is a reference into the input manager, so the assignments below drive the car directly.
  ZVK_Inputs& input = ZVK_InputManager::Instance()->inputs;
  // The heading is flattened onto the ground so that the car's pitch does not distort the
  // distance. Behind the car the dot product is negative: with a TPSDistance of 10, the camera
  // must be more than 8 m back. Distance and height are read at each call, after auto focus has
  // changed them.
  auto expectBehindAndLooking = [&](const char* leg) {
    SCOPED_TRACE(leg);
    const Transform& vt = car->transform();
    const Vector3 rel = cam->actualCamera->transform().position() - vt.position();
    const Vector3 flat = Vector3::ProjectOnPlane(vt.forward(), Vector3::up()).normalized();
    EXPECT_LT(Vector3::Dot(rel, flat), -cam->TPSDistance * 0.8f);
    EXPECT_GT(rel.y, cam->TPSHeight * 0.8f);
    EXPECT_LT(AngleTo(*cam->actualCamera, vt.position()), 15.0f);
  };

  input.throttleInput = 1;
  // At 50 steps a second this is five seconds of full throttle. The speed is asserted because the
  // widened field of view checked below depends on it.
  Step(5 * 50);
  ASSERT_GT(car->speed, 40);
  // Auto focus has fitted the rig to the car's size (largest half-extent about 2.1 m).
  EXPECT_NEAR(cam->TPSDistance / cam->TPSHeight, 2.7f / 0.65f, 0.01f);
  expectBehindAndLooking("straight");
  EXPECT_GT(cam->actualCamera->fieldOfView, cam->TPSMinimumFOV + 3);

  input.throttleInput = 0.4f;
  input.steerInput = 1;
  Step(3 * 50);
  // The wheel is straightened for two seconds before the check, which gives the camera time to
  // swing in behind the new heading.
  input.steerInput = 0;
  Step(2 * 50);
  const float heading = car->transform().eulerAngles().y;
  // DeltaAngle wraps the heading into a signed angle, so a turn to either side counts: a heading
  // of 300 becomes -60 and passes, while 350 becomes -10 and fails.
  EXPECT_GT(Mathf::Abs(Mathf::DeltaAngle(0, heading)), 30.0f);
  expectBehindAndLooking("after the turn");
}

}  // namespace
}  // namespace dj::testing
