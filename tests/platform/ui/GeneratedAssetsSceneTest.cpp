// Generated assets named from a scene file: "@generated/<sprite>", "@generated/materials/<Name>"
// and a generated texture in a material resolve; an unknown one is one scene error.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/texgen/GeneratedTextures.h"
#include "platform/render/texgen/TextureCache.h"
#include "platform/ui/Image.h"

namespace dj {
namespace {

TEST(GeneratedAssetsInScenes, SpritesAndMaterialsResolveFromASceneFile) {
  texgen::TextureCache::SetDirectory("");
  GeneratedTextures::SetSizeCap(16);
  Engine engine;
  LogCapture log;
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
    {"name": "Star", "components": [{"type": "Image", "fields": {"sprite": "@generated/star"}}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": [
      "@generated/materials/Asphalt", "@generated/materials/CarPaint?color=#2F6BFF"]}}]},
    {"name": "Bad", "components": [{"type": "Image", "fields": {"sprite": "@generated/starr"}}]}]})", "gen.json"));
  auto* star = engine.activeScene().FindByPath("Star")->GetComponent<Image>();
  ASSERT_NE(star->sprite.get(), nullptr);
  EXPECT_EQ(star->sprite->name(), "star");
  auto* road = engine.activeScene().FindByPath("Road")->GetComponent<MeshRenderer>();
  ASSERT_EQ(road->sharedMaterials.size(), 2u);
  ASSERT_NE(road->sharedMaterials[0].get(), nullptr);
  EXPECT_EQ(road->sharedMaterials[0]->mainTexture(), GeneratedTextures::Get("Asphalt"));
  EXPECT_TRUE(Color::Approximately(road->sharedMaterials[1]->color(), Color::FromBytes(0x2F, 0x6B, 0xFF)));
  EXPECT_EQ(engine.activeScene().FindByPath("Bad")->GetComponent<Image>()->sprite.get(), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);  // the scene's line naming gen.json and the field
  EXPECT_TRUE(log.Contains("generated/starr"));
  GeneratedTextures::SetSizeCap(0);
}

}  // namespace
}  // namespace dj
