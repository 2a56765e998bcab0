// Render textures sized by the fields of a resource file, and the cameras that target them.
#include <gtest/gtest.h>

#include "FileFields.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace dj {
namespace {

// Checks that a render texture takes its size and depth from resource-file fields, and that a
// camera naming it reports that size. The texture is registered in Resources, filled from JSON,
// then found by the camera through its reference. A second test feeds bad values and expects one
// error with the old size kept. Resources is shared by the process, so the first test clears it
// before and after.
TEST(RenderTextureFile, SizeAndDepthFieldsTakeEffectForItsCamera) {
  Resources::Clear();
  auto* rt = static_cast<RenderTexture*>(Resources::Add("test/Monitor", std::make_unique<RenderTexture>()));
  test::FileFields file;
  file.Read(*rt, Json::parse(R"({"width": 320, "height": 180, "depth": 16, "filterMode": "Point"})"));
  EXPECT_TRUE(file.errors.empty());
  EXPECT_EQ(rt->width(), 320);
  EXPECT_EQ(rt->height(), 180);
  EXPECT_EQ(rt->depthBits(), 16);
  EXPECT_EQ(rt->pixels().size(), 320u * 180u) << "the CPU copy follows the size";

  Engine engine;
  auto* cam = engine.activeScene().CreateObject("Monitor Camera")->AddComponent<Camera>();
  file.Read(*cam, Json::parse(R"({"targetTexture": "@test/Monitor"})"));
  // ASSERT, because the size checks below mean nothing if the reference resolved to another
  // texture or none.
  ASSERT_EQ(cam->targetTexture.get(), rt);
  EXPECT_EQ(cam->pixelWidth(), 320);
  EXPECT_EQ(cam->pixelHeight(), 180);
  EXPECT_FLOAT_EQ(cam->aspect(), 16.0f / 9.0f);

  // The dump writes what the texture has.
  const TypeInfo* declaring = nullptr;
  // FindField also reports the type that declares the field; FieldAddress needs it to locate the
  // value inside rt.
  const FieldInfo* width = rt->GetType().FindField("width", &declaring);
  ASSERT_NE(width, nullptr);
  Json out;
  struct NoRefs : WriteContext {
    Json ReferenceText(const EngineObject*) override { return nullptr; }
  } writer;
  width->ops->write(TypeInfo::FieldAddress(rt, *declaring, *width), out, writer);
  EXPECT_EQ(out, 320);
  Resources::Clear();
}

TEST(RenderTextureFile, BadValuesSayWhyAndKeepTheSize) {
  struct Case {
    const char* fields;
    const char* says;
  };
  const Case cases[] = {
      {R"({"width": 0})", "1..4096"},     {R"({"height": 5000})", "1..4096"}, {R"({"width": -3})", "1..4096"},
      {R"({"depth": 8})", "0, 16, 24"}, {R"({"width": "wide"})", "integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A fresh 64 x 32 x 24 texture per case, so one case cannot hide another's change.
    RenderTexture rt(64, 32, 24);
    test::FileFields file;
    file.Read(rt, Json::parse(c.fields));
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_NE(file.errors[0].find(c.says), std::string::npos) << file.errors[0];
    EXPECT_EQ(rt.width(), 64);
    EXPECT_EQ(rt.height(), 32);
    EXPECT_EQ(rt.depthBits(), 24);
  }
}

}  // namespace
}  // namespace dj
