// Camera maths on the null backend: world to viewport and screen points (z < 0 behind),
// the inverse mappings and rays, orthographic cameras, the mirror flip, viewport rects
// and the main-camera lookup.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"

namespace dj {
namespace {

// Each test starts from a fresh engine, an 800 × 600 null-backend module and one camera at the
// origin tagged MainCamera. With a field of view of 90 degrees, half the view height equals the
// depth, so expected values can be worked out by hand. Tests change the camera's public settings
// directly and read the result back through its mapping functions.
class CameraMath : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = RenderModule::Create(RenderModule::Backend::Null, 800, 600);
    engine_.AddModule(module_.get());
    SceneObject* o = engine_.activeScene().CreateObject("Cam");
    o->SetTag("MainCamera");
    cam_ = o->AddComponent<Camera>();
    cam_->fieldOfView = 90;
  }
  // Members are destroyed in reverse order of declaration and the engine holds a raw pointer to
  // this module, so it has to stay declared above engine_.
  std::unique_ptr<RenderModule> module_;  // outlives the engine
  Engine engine_;
  Camera* cam_ = nullptr;
};

// Compares each component with the same absolute tolerance, whether it is a viewport fraction, a
// pixel or a depth.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// At depth 10 the view is 10 high and 13.33 wide on each side of the axis. The last case lies
// halfway to the left and bottom edges, which gives 0.25 on both axes.
TEST_F(CameraMath, WorldToViewportCases) {
  // Camera at the origin looking down +z, fov 90, aspect 4:3.
  const float aspect = 800.0f / 600.0f;
  struct Case {
    Vector3 world;
    Vector3 viewport;
  } cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},            // straight ahead
      {{0, 10, 10}, {0.5f, 1.0f, 10}},           // top edge (tan 45° = 1)
      {{10 * aspect, 0, 10}, {1.0f, 0.5f, 10}},  // right edge
      {{-5 * aspect, -5, 10}, {0.25f, 0.25f, 10}},
  };
  for (const Case& c : cases) ExpectNear(cam_->WorldToViewportPoint(c.world), c.viewport);
  // Behind the camera: negative depth.
  EXPECT_LT(cam_->WorldToViewportPoint({0, 0, -3}).z, 0);
  EXPECT_NEAR(cam_->WorldToViewportPoint({1, 1, -3}).z, -3, 1e-4f);
}

TEST_F(CameraMath, ScreenPointsFollowPoseAndInvert) {
  cam_->transform().SetPosition({5, 2, -4});
  cam_->transform().SetRotation(Quaternion::Euler(10, 30, 0));
  const Vector3 world(7, 3, 6);
  Vector3 s = cam_->WorldToScreenPoint(world);
  Vector3 vp = cam_->WorldToViewportPoint(world);
  ExpectNear(s, {vp.x * 800, vp.y * 600, vp.z});
  // The z of a screen point carries its depth, which is what lets the inverse find one world point
  // instead of a whole ray. The tolerance is wider because rounding from both directions adds up.
  ExpectNear(cam_->ScreenToWorldPoint(s), world, 2e-3f);
  // The ray through the point's pixel passes through the point.
  Camera::Ray ray = cam_->ScreenPointToRay(s);
  Vector3 toPoint = world - ray.origin;
  // For two unit vectors a dot product of 1 means the same direction. The length is checked as
  // well, since the test relies on ray.direction being normalized.
  EXPECT_NEAR(Vector3::Dot(toPoint.normalized(), ray.direction), 1.0f, 1e-5f);
  EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraMath, OrthographicViewportIsLinear) {
  cam_->orthographic = true;
  cam_->orthographicSize = 10;  // half height
  ExpectNear(cam_->WorldToViewportPoint({0, 10, 3}), {0.5f, 1.0f, 3});
  // Half the width is 10 × 4/3 = 13.33, so x lands on the left edge, and y = -5 is a quarter of
  // the way up. Depth 3 takes no part in either.
  ExpectNear(cam_->WorldToViewportPoint({-10 * 800.0f / 600.0f, -5, 3}), {0.0f, 0.25f, 3});
  Camera::Ray ray = cam_->ViewportPointToRay({0.25f, 0.75f, 0});
  // An off-centre point still looks straight ahead, because orthographic rays are parallel.
  ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraMath, MirrorProjectionFlipsHorizontallyAndResets) {
  Vector3 before = cam_->WorldToViewportPoint({2, 1, 10});
  // Multiplied on the right, the scale negates x in view space before projection. The point at x =
  // 2, depth 10 moves from viewport x 0.575 to 0.425, while y stays at 0.55.
  cam_->SetProjectionMatrix(cam_->projectionMatrix() * Matrix4x4::Scale({-1, 1, 1}));
  Vector3 after = cam_->WorldToViewportPoint({2, 1, 10});
  EXPECT_NEAR(after.x, 1 - before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  cam_->ResetProjectionMatrix();
  ExpectNear(cam_->WorldToViewportPoint({2, 1, 10}), before);
  // A fixed view matrix ignores the transform until reset.
  Matrix4x4 view = cam_->worldToCameraMatrix();
  // Setting the matrix the camera already has pins the view at the old pose. The move to z = 5
  // then shows up after the reset, when depth 10 becomes 5.
  cam_->SetWorldToCameraMatrix(view);
  cam_->transform().SetPosition({0, 0, 5});
  ExpectNear(cam_->WorldToViewportPoint({2, 1, 10}), before);
  cam_->ResetWorldToCameraMatrix();
  EXPECT_NEAR(cam_->WorldToViewportPoint({2, 1, 10}).z, 5, 1e-4f);
}

TEST_F(CameraMath, ViewportRectAndRenderTargetSizeThePixels) {
  cam_->rect = Rect(0.5f, 0, 0.5f, 0.5f);
  EXPECT_EQ(cam_->pixelRect(), Rect(400, 0, 400, 300));
  // A point straight ahead falls in the middle of the camera's own rect, not of the screen: 400 +
  // 400/2 = 600 and 0 + 300/2 = 150.
  Vector3 s = cam_->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(s.x, 600, 1e-2f);
  EXPECT_NEAR(s.y, 150, 1e-2f);
  RenderTexture rt(128, 64);
  cam_->targetTexture = &rt;
  cam_->rect = Rect(0, 0, 1, 1);
  EXPECT_EQ(cam_->pixelWidth(), 128);
  EXPECT_NEAR(cam_->aspect(), 2.0f, 1e-6f);
}

TEST_F(CameraMath, MainIsFirstEnabledTaggedCameraAndHooksRun) {
  SceneObject* other = engine_.activeScene().CreateObject("Other");
  auto* untagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam_);
  cam_->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);  // an untagged camera never counts
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged);
  cam_->SetEnabled(true);
  EXPECT_EQ(Camera::main(), untagged);  // enabled before cam_ came back

  // Per-camera notifications run in depth order, with current() set inside them.
  untagged->depth = -1;
  std::vector<Camera*> order;
  std::vector<Camera*> currents;
  // The handler captures the local vectors by reference, so it has to be removed before they go
  // out of scope.
  auto id = Camera::onBeginRender.Add([&](Camera& c) {
    order.push_back(&c);
    currents.push_back(Camera::current());
  });
  engine_.Tick(1.0 / 60);
  Camera::onBeginRender.Remove(id);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], untagged);
  EXPECT_EQ(order[1], cam_);
  // Equal depth: enable order.
  untagged->depth = 0;
  order.clear();
  currents.clear();
  id = Camera::onBeginRender.Add([&](Camera& c) { order.push_back(&c); currents.push_back(Camera::current()); });
  engine_.Tick(1.0 / 60);
  Camera::onBeginRender.Remove(id);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], untagged);
  // Equality here means current() was the notified camera in both calls; after the frame it is
  // null again.
  EXPECT_EQ(currents, order);
  EXPECT_EQ(Camera::current(), nullptr);
  // Two frames have been ticked with two cameras each, so a count of 2 covers one frame and is not
  // a running total.
  EXPECT_EQ(module_->stats().cameras, 2);
}

TEST_F(CameraMath, NullBackendScreenshotFailsWithAMessage) {
  LogCapture log;
  EXPECT_FALSE(module_->SaveScreenshot(testing::TempDir() + "/never.png"));
  EXPECT_TRUE(log.Contains("no rendered frame"));
  EXPECT_EQ(Screen::width(), 800);
}

}  // namespace
}  // namespace dj
