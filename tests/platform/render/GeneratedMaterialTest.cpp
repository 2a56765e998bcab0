// Generated materials and the "generated/" Resources loader: every sprite, texture and
// material name resolves to its asset, parameters make their own instances, and an
// unknown name logs one line.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Sprite.h"
#include "platform/render/texgen/GeneratedMaterials.h"
#include "platform/render/texgen/GeneratedTextures.h"
#include "platform/render/texgen/TextureCache.h"

namespace dj {
namespace {

// Checks that generated art is reachable by name and that materials come out with the expected
// properties. Most checks compare pointers: a load through Resources must give the same object as
// asking the generator directly, so there is one shared instance per name. The generator settings
// and the Resources cache are shared by the whole process, so each test sets them up first and
// clears them afterwards. Log captures count the warnings that bad names and bad parameters cause.
class GeneratedMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    texgen::TextureCache::SetDirectory("");  // quick, and leaves no files behind
    // The cap has to be in place before anything is loaded, and clearing Resources keeps assets
    // from an earlier test out of the pointer comparisons.
    GeneratedTextures::SetSizeCap(16);
    Resources::Clear();
  }
  void TearDown() override {
    GeneratedTextures::SetSizeCap(0);
    Resources::Clear();
  }
};

TEST_F(GeneratedMaterial, EveryNameResolvesThroughResources) {
  for (const std::string& name : ArtGenerator::Names()) {
    SCOPED_TRACE(name);
    Sprite* s = Resources::Load<Sprite>("generated/" + name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, ArtGenerator::Get(name));
    ASSERT_NE(s->texture.get(), nullptr);
    // A sprite's texture has its own path, the sprite name plus "_tex", and must be the very
    // texture the sprite holds.
    EXPECT_EQ(s->texture.get(), Resources::Load<Texture>("generated/" + name + "_tex"));
  }
  EXPECT_EQ(ArtGenerator::Get("button")->border, Vector4(32, 32, 32, 32));
  for (const auto& info : GeneratedTextures::List()) {
    SCOPED_TRACE(info.name);
    Texture* t = Resources::Load<Texture>("generated/textures/" + info.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), info.name);
    EXPECT_EQ(t, GeneratedTextures::Get(info.name));
  }
  for (const std::string& name : GeneratedMaterials::Names()) {
    SCOPED_TRACE(name);
    Material* m = Resources::Load<Material>("generated/materials/" + name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), name);
    EXPECT_EQ(m, GeneratedMaterials::Get(name));
  }
}

TEST_F(GeneratedMaterial, UnknownNamesLogOneLineEach) {
  LogCapture log;
  for (const char* path : {"generated/nosuchsprite", "generated/textures/Lava", "generated/materials/Lava",
                           "generated/textures/Glass_Normal"}) {
    SCOPED_TRACE(path);
    // Clearing for each path makes the count below belong to that path alone.
    log.Clear();
    EXPECT_EQ(Resources::LoadAny(path), nullptr);
    EXPECT_EQ(Resources::LoadAny(path), nullptr);  // the miss is remembered: still one line
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(log.lines()[0].message.find(path), std::string::npos) << log.lines()[0].message;
  }
  log.Clear();
  EXPECT_EQ(Resources::LoadAny("elsewhere/Asphalt"), nullptr);  // not ours: quiet
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GeneratedMaterial, MaterialsCarryTheirSurfaceProperties) {
  Material* asphalt = GeneratedMaterials::Get("Asphalt");
  EXPECT_EQ(asphalt->mainTexture(), GeneratedTextures::Get("Asphalt"));
  EXPECT_EQ(asphalt->GetTexture("_BumpMap"), GeneratedTextures::Get("Asphalt_Normal"));
  EXPECT_TRUE(asphalt->IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(asphalt->GetTextureScale("_MainTex"), Vector2(0.25f, 0.25f));  // a repeat per 4 m
  // Both maps need the same scale, or the bumps would drift away from the colour pattern they
  // belong to.
  EXPECT_EQ(asphalt->GetTextureScale("_BumpMap"), asphalt->GetTextureScale("_MainTex"));
  // The product is the detail's repeats per metre, so it must repeat at least four times as often
  // as the main texture's 0.25.
  EXPECT_GT(asphalt->GetTextureScale("_DetailTex").x * asphalt->GetFloat("_DetailScale"), 1.0f);

  Material* paint = GeneratedMaterials::Get("CarPaint");
  EXPECT_EQ(paint->GetFloat("_ClearCoat"), 1.0f);
  EXPECT_GT(paint->GetFloat("_Glossiness"), 0.7f);
  EXPECT_EQ(GeneratedMaterials::Get("Chrome")->GetFloat("_Metallic"), 1.0f);
  EXPECT_EQ(GeneratedMaterials::Get("Glass")->renderMode, Material::RenderMode::Transparent);
  EXPECT_LT(GeneratedMaterials::Get("Glass")->color().a, 1.0f);

  // Emissive ones glow in their own colour, brighter than 1 so bloom takes them.
  for (const char* name : {"Neon", "LedPanel"}) {
    SCOPED_TRACE(name);
    Material* m = GeneratedMaterials::Get(name);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    Color e = m->emission(), c = m->color();
    // Cross-multiplying compares the channel ratios without dividing, so a zero channel is no
    // problem. If e is 2 * c, both sides are 2 * c.r * c.g.
    EXPECT_NEAR(e.r * c.g, e.g * c.r, 1e-4f);  // same hue
    EXPECT_NEAR(e.g * c.b, e.b * c.g, 1e-4f);
  }
  // The hue check would also pass for black emission; this rules that out for Neon.
  EXPECT_GT(GeneratedMaterials::Get("Neon")->emission().maxColorComponent(), 1.0f);
  EXPECT_FALSE(asphalt->IsKeywordEnabled("_EMISSION"));
}

// Text after "?" overrides single properties of the named material. A value that cannot be used
// costs one warning and leaves the base value, yet the result is still an instance separate from
// the plain CarPaint. The scale is the inverse of the tile size: tile=0.25 gives 1 / 0.25 = 4,
// while the default stays at 2. The last case has two mistakes, a tile that is not a number and an
// unknown key, hence two warnings.
TEST_F(GeneratedMaterial, ParametersMakeTheirOwnInstances) {
  struct Case {
    const char* spec;
    Color color;
    float scale;  // _MainTex scale
    int warnings;
  };
  // Read from the plain material, so the fallback cases still hold if its colour is changed.
  const Color red = GeneratedMaterials::Get("CarPaint")->color();
  const Case cases[] = {
      {"CarPaint?color=#2F6BFF", Color::FromBytes(0x2F, 0x6B, 0xFF), 2, 0},
      {"CarPaint?color=2f6bff80", Color::FromBytes(0x2F, 0x6B, 0xFF, 0x80), 2, 0},
      {"CarPaint?color=0.5,0.25,1", Color(0.5f, 0.25f, 1, 1), 2, 0},
      {"CarPaint?tile=0.25&color=#FFC727", Color::FromBytes(0xFF, 0xC7, 0x27), 4, 0},
      {"CarPaint?color=#12345", red, 2, 1},
      {"CarPaint?color=1,2", red, 2, 1},
      {"CarPaint?tile=0", red, 2, 1},
      {"CarPaint?tile=abc&colour=#FFFFFF", red, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    LogCapture log;
    Material* m = GeneratedMaterials::Get(c.spec);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, GeneratedMaterials::Get("CarPaint"));
    EXPECT_TRUE(Color::Approximately(m->color(), c.color)) << m->color().r << "," << m->color().g << "," << m->color().b;
    EXPECT_FLOAT_EQ(m->GetTextureScale("_MainTex").x, c.scale);
    EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings);
    if (c.warnings > 0) { EXPECT_TRUE(log.Contains(c.spec)); }
  }
  Material* neon = GeneratedMaterials::Get("Neon?color=#22D3EE");
  // Emission must follow the overridden colour: blue and green have to be scaled by the same
  // factor. Both channels of #22D3EE are non-zero, so the divisions are valid.
  EXPECT_NEAR(neon->emission().b / neon->color().b, neon->emission().g / neon->color().g, 1e-3f);
}

}  // namespace
}  // namespace dj
