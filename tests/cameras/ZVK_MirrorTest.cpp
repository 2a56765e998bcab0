// The rear-view mirror: a flipped image, drawn after the main camera with culling swapped
// only for itself, into its own texture on the interface, and only while the player
// controls the vehicle it is mounted on.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "cameras/ZVK_Mirror.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"

namespace dj::testing {

/// Records, as a camera begins drawing, whether culling is inverted for everyone.
class CullProbe : public Component {
  DJ_TYPE(CullProbe, Component)
 public:
  void OnPreRender(Camera&) override { seen.push_back(Camera::invertCullingGlobal()); }
  std::vector<bool> seen;
};
DJ_REGISTER(CullProbe) {}

namespace {

class MirrorTest : public CameraFixture {
 protected:
  /// A mirror camera 1 m above the vehicle's root, looking back.
  ZVK_Mirror* MakeMirror(Transform* parent, RawImage* image = nullptr) {
    SceneObject* o = scene().CreateObject("Rear Mirror", parent);
    o->SetActive(false);
    o->transform().SetLocalPosition({0, 1, 0});
    o->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    o->AddComponent<Camera>();
    auto* mirror = o->AddComponent<ZVK_Mirror>();
    mirror->image = image;
    o->SetActive(true);
    return mirror;
  }
  void Frame() {
    Step(1);
    render->RenderFrame(engine);
  }
  std::unique_ptr<RenderModule> render = RenderModule::Create(RenderModule::Backend::Null, 64, 64);
};

TEST_F(MirrorTest, ShowsTheViewBehindFlippedLeftToRight) {
  ZVK_CarControllerV4* car = MakeVehicle({0, 0, 0}, true);
  ZVK_Mirror* mirror = MakeMirror(&car->transform());
  Camera* cam = mirror->cam();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->hasCustomProjection());
  // Looking back (−z), world −x is on the camera's right; the mirror shows it on the left,
  // as a real mirror does.
  const Vector3 behindLeftOfCar{-3, 1, -10};
  EXPECT_LT(cam->WorldToViewportPoint(behindLeftOfCar).x, 0.5f);
  const Matrix4x4 plain = cam->NonOverriddenProjection();
  const Matrix4x4 flipped = cam->projectionMatrix();
  for (int row = 0; row < 4; ++row) {
    EXPECT_FLOAT_EQ(flipped(row, 0), -plain(row, 0));
    for (int col = 1; col < 4; ++col) EXPECT_FLOAT_EQ(flipped(row, col), plain(row, col));
  }
}

TEST_F(MirrorTest, DrawsAfterTheMainCameraWithCullingSwappedOnlyForItself) {
  MakeRig();
  auto* mainProbe = camera->gameObject()->AddComponent<CullProbe>();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0, 0}, true);
  car->canControl = true;
  ZVK_Mirror* mirror = MakeMirror(&car->transform());
  auto* mirrorProbe = mirror->gameObject()->AddComponent<CullProbe>();
  EXPECT_EQ(mirror->cam()->depth, 0) << "raised only at the end of the first frame";
  Frame();
  Frame();
  EXPECT_EQ(mirror->cam()->depth, 1);
  EXPECT_EQ(mainProbe->seen, (std::vector<bool>{false, false}));
  EXPECT_EQ(mirrorProbe->seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Camera::invertCullingGlobal()) << "restored after the mirror has drawn";
}

TEST_F(MirrorTest, RendersOnlyWhileThePlayerControlsItsVehicle) {
  ZVK_CarControllerV4* car = MakeVehicle({0, 0, 0}, true);
  ZVK_Mirror* mirror = MakeMirror(&car->transform());
  auto* probe = mirror->gameObject()->AddComponent<CullProbe>();
  struct Case {
    bool canControl;
    bool renders;
  };
  for (Case c : {Case{false, false}, Case{true, true}, Case{false, false}}) {
    car->canControl = c.canControl;
    probe->seen.clear();
    Frame();
    EXPECT_EQ(mirror->cam()->enabled(), c.renders) << c.canControl;
    EXPECT_EQ(probe->seen.size(), c.renders ? 1u : 0u) << c.canControl;
  }

  // A mirror that belongs to no vehicle never renders.
  ZVK_Mirror* loose = MakeMirror(nullptr);
  Frame();
  EXPECT_FALSE(loose->cam()->enabled());
}

TEST_F(MirrorTest, DrawsIntoItsOwnTextureShownOnTheInterfaceImage) {
  SceneObject* ui = scene().CreateObject("Mirror Image");
  auto* image = ui->AddComponent<RawImage>();
  ZVK_CarControllerV4* car = MakeVehicle({0, 0, 0}, true);
  ZVK_Mirror* mirror = MakeMirror(&car->transform(), image);
  RenderTexture* rt = mirror->texture();
  ASSERT_TRUE(rt);
  EXPECT_EQ(mirror->cam()->targetTexture.get(), rt);
  EXPECT_EQ(image->texture.get(), rt);
  EXPECT_EQ(rt->width(), 512);
  EXPECT_EQ(rt->height(), 160);
  EXPECT_NEAR(mirror->cam()->aspect(), 3.2f, 1e-4f);
}

TEST_F(MirrorTest, WithoutACameraSwitchesItselfOff) {
  ZVK_CarControllerV4* car = MakeVehicle({0, 0, 0}, true);
  SceneObject* o = scene().CreateObject("Not A Camera", &car->transform());
  auto* mirror = o->AddComponent<ZVK_Mirror>();
  EXPECT_FALSE(mirror->enabled());
  EXPECT_EQ(mirror->cam(), nullptr);
  Frame();
}

}  // namespace
}  // namespace dj::testing
