// A camera whose target texture and size come from file fields renders into a target of
// exactly that size, and with a render interval only every Nth frame after its first.
#include "FileFields.h"
#include "GlGapsFixture.h"
#include "platform/render/Geometry.h"
#include "platform/render/RenderTexture.h"

namespace dj {
namespace {

using GlRenderTexture = GlGapsScene;

TEST_F(GlRenderTexture, CameraFromFileFieldsRendersIntoTheSizedTarget) {
  Resources::Clear();
  auto* rt = static_cast<RenderTexture*>(Resources::Add("test/Monitor", std::make_unique<RenderTexture>()));
  test::FileFields file;
  file.Read(*rt, Json::parse(R"({"width": 96, "height": 48, "depth": 24})"));
  MainCamera({0, 0, -20}, {0, 0, 0});  // the screen sees nothing but the clear colour
  Object("Red", Geometry::Box({1, 1, 1}), Unlit(Color(1, 0, 0, 1)), {100, 0, 5});
  SceneObject* camObj = engine_->activeScene().CreateObject("Monitor Camera");
  camObj->transform().SetPosition({100, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 1, 1);
  file.Read(*cam, Json::parse(R"({"targetTexture": "@test/Monitor", "fieldOfView": 20, "renderInterval": 3})"));
  ASSERT_TRUE(file.errors.empty()) << file.errors[0];
  Frame();
  EXPECT_EQ(rt->renderCount(), 1);
  const std::vector<Color32>& px = rt->ReadPixels();
  ASSERT_EQ(px.size(), 96u * 48u);
  const Color32 centre = px[24 * 96 + 48], corner = px[0];
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.b, 40);
  EXPECT_GT(corner.b, 200) << "the corner shows the target camera's clear colour";
  // The screen camera did not see the box.
  EXPECT_LT(At(kW / 2.0f, kH / 2.0f).r, 20);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(rt->renderCount(), 3) << "one frame in three after the first";
  EXPECT_GT(rt->ReadPixels()[24 * 96 + 48].r, 200) << "the skipped frames keep the last picture";
  Resources::Clear();
}

}  // namespace
}  // namespace dj
