// The decorative animators, each on an object built in code, run at 60 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "decor/CameraOrbit.h"
#include "decor/FloatAndPulse.h"
#include "decor/LiftBedControl.h"
#include "decor/Rotate.h"
#include "decor/SimpleGemsAnim.h"
#include "decor/SpineProxy.h"
#include "decor/UVScroller_C.h"
#include "platform/core/Engine.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace dj::test {
namespace {

// GoogleTest builds a new fixture object for each test, so an Engine and its scene never carry
// over from one test to the next.
class Decor : public ::testing::Test {
 protected:
  // The step is fixed, so n frames are n/60 s of game time however slowly the machine runs; the
  // frame counts below rely on this.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  SceneObject* Create(const char* name, Vector3 at = {}) {
    SceneObject* o = engine.activeScene().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  /// Degrees turned about world up since `from` (for turns below 180 degrees).
  static float YawBetween(Quaternion from, Quaternion to) {
    // For level forwards the cross product's y is the sine and the dot product the cosine of the
    // turn, and atan2 joins them into a signed angle. A turn of 200 degrees would come back as
    // -160. A tilted object would spoil the result, because the dot product also counts the
    // vertical parts.
    Vector3 f = from * Vector3::forward(), t = to * Vector3::forward();
    return std::atan2(Vector3::Cross(f, t).y, Vector3::Dot(f, t)) * Mathf::Rad2Deg;
  }
  Engine engine;
};

TEST_F(Decor, FloatAndPulseBobsHalfAMetreWithAPeriodOfPiAndSpinsFiftyDegreesASecond) {
  SceneObject* o = Create("Pickup", {1, 2, 3});
  o->AddComponent<FloatAndPulse>();
  // One frame runs before anything is sampled, so the component is already animating when the
  // starting rotation is read.
  Frames(1);
  float low = 1e9f, high = -1e9f, smallest = 1e9f, largest = -1e9f;
  std::vector<float> heights;
  Quaternion before = o->transform().rotation();
  for (int i = 0; i < 189; ++i) {  // a little over pi seconds
    Frames(1);
    const Vector3 p = o->transform().position();
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    heights.push_back(p.y);
    smallest = std::min(smallest, o->transform().localScale().x);
    largest = std::max(largest, o->transform().localScale().x);
    // Index 29 is the 30th frame after `before` was taken: 30/60 s at 50 degrees a second gives 25
    // degrees.
    if (i == 29) {
      EXPECT_NEAR(YawBetween(before, o->transform().rotation()), 25, 0.5f) << "half a second at 50 deg/s";
    }
  }
  // The object was placed at y = 2, so half a metre either way gives 1.5 and 2.5. The scale
  // likewise swings 0.1 around 1.
  EXPECT_NEAR(low, 1.5f, 0.01f);
  EXPECT_NEAR(high, 2.5f, 0.01f);
  EXPECT_NEAR(smallest, 0.9f, 0.01f);
  EXPECT_NEAR(largest, 1.1f, 0.01f);
  // One period later (pi s ~ 188.5 frames) the height repeats.
  EXPECT_NEAR(heights[188], heights[0], 0.02f);
  // Sample 94 comes 94/60 = 1.567 s after sample 0, close to half of pi seconds (1.571). A sine
  // has changed sign by then, so a height h becomes 4 - h around the middle height of 2.
  EXPECT_NEAR(heights[94], 2 * 2 - heights[0], 0.05f) << "half a period: mirrored about the start";
}

// Both kinds of motion pass through the same middle, top and bottom, so only the sample a quarter
// of the way up tells them apart.
struct GemFloatCase {
  const char* name;
  bool easing;
};

TEST_F(Decor, SimpleGemsAnimFloatsUpForOneOverSpeedAndDownAsLong) {
  for (const GemFloatCase& c : {GemFloatCase{"linear", false}, GemFloatCase{"eased", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Create("Gem", {0, 1, 0});
    auto* gem = o->AddComponent<SimpleGemsAnim>();
    gem->isFloating = true;
    gem->useEasingForFloating = c.easing;
    gem->floatHeight = 2;
    gem->floatSpeed = 0.5f;  // up in 2 s, down in 2 s
    Frames(1);
    const int64_t first = Time::frameCount();
    // Frame `first` already moved the gem, so heightAt(30) stops at first + 29, after 30 steps or
    // 0.5 s. The loop can only go forward: calls must come in rising order, since a smaller number
    // would just return the present height. Subtracting 1 removes the starting y.
    auto heightAt = [&](int frame) {  // frames of animation, the first one included
      while (Time::frameCount() < first + frame - 1) Frames(1);
      return o->transform().position().y - 1;
    };
    const float quarter = heightAt(30);   // 0.5 s: a quarter of the way up
    const float middle = heightAt(60);    // 1 s
    const float top = heightAt(120);      // 2 s
    const float back = heightAt(240);     // 4 s
    EXPECT_NEAR(middle, 1.0f, 0.03f);
    EXPECT_NEAR(top, 2.0f, 0.03f);
    EXPECT_NEAR(back, 0.0f, 0.03f);
    // A quarter of the way up in time: eased 2 t^2 of the height, linear a quarter.
    const float expectedQuarter = c.easing ? 2 * (2 * 0.25f * 0.25f) : 0.5f;
    EXPECT_NEAR(quarter, expectedQuarter, 0.03f);
    engine.Destroy(o);
    Frames(1);
  }
}

TEST_F(Decor, SimpleGemsAnimScalesToTheEditorSizeKeepingProportionsAndSpinsOnChosenAxes) {
  SceneObject* o = Create("Gem");
  o->transform().SetLocalScale({1, 2, 2});  // length 3
  auto* gem = o->AddComponent<SimpleGemsAnim>();
  gem->isScaling = true;
  // Only the length of this value counts, not its direction. The ratio 6 / 3 = 2 multiplies the
  // start scale (1, 2, 2), and the component writes the result (2, 4, 4) back into endScale during
  // its first frame.
  gem->endScale = {6, 0, 0};  // length 6: twice the size
  gem->isRotating = true;
  gem->rotateX = true;
  gem->rotationSpeed = 60;
  Frames(1);
  EXPECT_EQ(gem->startScale, Vector3(1, 2, 2));
  EXPECT_NEAR(gem->endScale.x, 2, 1e-5f);
  EXPECT_NEAR(gem->endScale.y, 4, 1e-5f);
  EXPECT_NEAR(gem->endScale.z, 4, 1e-5f);
  // With the frame above this makes 60 frames, or one second, which is also 60 degrees of turn.
  // The angle tolerance of 1.5 degrees leaves room for one frame more or less.
  Frames(59);  // scaleTimer reaches 1: the end scale
  EXPECT_NEAR(o->transform().localScale().y, 4, 0.1f);
  const Vector3 up = o->transform().rotation() * Vector3::up();
  EXPECT_NEAR(up.x, 0, 1e-4f) << "only the x axis turns";
  // Rounding can push up.y just past 1, where acos gives NaN, hence the clamp. acos also drops the
  // sign, so a turn either way about x would pass.
  EXPECT_NEAR(std::acos(std::clamp(up.y, -1.0f, 1.0f)) * Mathf::Rad2Deg, 60, 1.5f);
}

TEST_F(Decor, UVScrollerOffsetsTheMainOrANamedTextureWithTime) {
  // Both cases share this material through a raw pointer, so it has to outlive their renderers;
  // each object is destroyed inside the loop, before the material goes out of scope.
  auto base = std::make_unique<Material>(Material::Shader::Unlit);
  struct Case {
    const char* name;
    bool custom;
    const char* property;
  };
  for (const Case& c : {Case{"main", false, "_MainTex"}, Case{"custom", true, "_DetailTex"}}) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Create("Screen");
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(base.get());
    auto* scroller = o->AddComponent<UVScroller_C>();
    scroller->MainoffsetX = 0.5f;
    scroller->MainoffsetY = -1;
    scroller->scrollSpeed = 2;
    scroller->UseCustomTex = c.custom;
    scroller->CustomTexName = "_DetailTex";
    Frames(30);
    // The expected offset uses the engine clock, which keeps running between the cases, and not
    // the age of the scroller. At t = 0.5 it is (0.5, -1). It is compared without wrapping into
    // 0..1.
    const float t = Time::time();
    const Vector2 offset = r->material()->GetTextureOffset(c.property);
    EXPECT_NEAR(offset.x, 0.5f * 2 * t, 1e-4f);
    EXPECT_NEAR(offset.y, -1.0f * 2 * t, 1e-4f);
    EXPECT_EQ(base->GetTextureOffset(c.property), Vector2(0, 0)) << "the shared material is untouched";
    engine.Destroy(o);
    Frames(1);
  }
}

TEST_F(Decor, RotateAndLiftBedTurnTheirObjects) {
  SceneObject* spinner = Create("Spinner");
  spinner->transform().SetRotation(Quaternion::Euler(30, 0, 0));  // tilted: the turn is about its own up
  auto* rotate = spinner->AddComponent<Rotate>();
  rotate->speed = 90;
  // Taken before the spin: a turn about the object's own up leaves this vector alone, while a turn
  // about world up would swing it round.
  const Vector3 ownUp = spinner->transform().up();
  SceneObject* truck = Create("Truck");
  SceneObject* bed = Create("Bed");
  bed->transform().SetParent(&truck->transform());
  // The truck's 45 degree turn makes the bed's world and local rotations differ, so a lift that
  // wrote the world rotation would fail the check on localRotation.
  truck->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  auto* lift = truck->AddComponent<LiftBedControl>();
  lift->liftBed = bed;
  Frames(60);
  EXPECT_LT((spinner->transform().up() - ownUp).magnitude(), 1e-4f) << "turns about its own up axis";
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(30, 0, 0), spinner->transform().rotation()), 90, 1);

  // 0.5 gives -37.5 degrees; 2 and -1 lie outside the range and end at -75 and 0. One frame per
  // value is enough because the bed takes its new angle at once, without easing.
  for (float tilt : {0.0f, 0.5f, 1.0f, 2.0f, -1.0f}) {
    lift->tilt = tilt;
    Frames(1);
    const float expected = -75 * std::clamp(tilt, 0.0f, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(bed->transform().localRotation(), Quaternion::Euler(expected, 0, 0)), 0, 0.01f) << tilt;
  }
}

TEST_F(Decor, CameraOrbitCirclesAtItsDistanceAndHeightFacingTheTarget) {
  SceneObject* target = Create("Stage", {5, 0, -5});
  SceneObject* camera = Create("Camera", {0, 7, 0});
  auto* orbit = camera->AddComponent<CameraOrbit>();
  orbit->target = target;
  orbit->distance = 4;
  orbit->orbitSpeed = 1;  // rad/s
  Frames(90);
  const Vector3 p = camera->transform().position();
  // 90 frames at 1 rad/s make 1.5 rad. The camera then stands near (5.28, 7, -1.01): distance 4 is
  // measured on the level, and the height is the camera's own starting y, not the target's.
  EXPECT_NEAR(orbit->currentAngle, 1.5f, 1e-3f);
  EXPECT_NEAR(p.x, 5 + 4 * std::cos(1.5f), 1e-3f);
  EXPECT_NEAR(p.z, -5 + 4 * std::sin(1.5f), 1e-3f);
  EXPECT_EQ(p.y, 7);
  const Vector3 toTarget = (Vector3(5, 0, -5) - p).normalized();
  EXPECT_GT(Vector3::Dot(camera->transform().forward(), toTarget), 0.9999f);
}

TEST_F(Decor, SpineFollowsItsProxyWithTheOffsetTakenAtCreation) {
  SceneObject* spine = Create("Spine");
  spine->transform().SetRotation(Quaternion::Euler(0, 0, 20));
  SceneObject* proxyObject = Create("Proxy");
  // The proxy starts away from zero, so copying its rotation to the spine without an offset would
  // show up as an extra 10 degrees in the first check.
  proxyObject->transform().SetRotation(Quaternion::Euler(0, 10, 0));
  // Fields set while callbacks are held, as a scene file sets them before Awake.
  engine.HoldLifecycle();
  auto* proxy = proxyObject->AddComponent<SpineProxy>();
  proxy->originalSpine = spine;
  engine.ReleaseLifecycle();
  Frames(1);
  EXPECT_NEAR(Quaternion::Angle(spine->transform().rotation(), Quaternion::Euler(0, 0, 20)), 0, 0.01f);
  proxyObject->transform().SetRotation(Quaternion::Euler(0, 100, 0));
  Frames(1);
  // The proxy goes from 10 to 100 degrees, a turn of 90 about world up. It stands on the left
  // because it applies on top of the spine's own 20 degree roll.
  const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 20);
  EXPECT_NEAR(Quaternion::Angle(spine->transform().rotation(), expected), 0, 0.01f);
}

}  // namespace
}  // namespace dj::test
