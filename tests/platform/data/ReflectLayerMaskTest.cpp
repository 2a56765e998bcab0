// Layer mask fields: numbers and layer-name lists read, the mask is written as a number
// that reads back, and bad values report one error and keep the default.
#include "platform/data/ReflectLayerMask.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneFile.h"

namespace dj::test {
namespace {

// Each mask value is spliced into a scene text as the fields of a Painted component on one object,
// P, and the loaded component is then inspected. Load first destroys the root objects of the
// active scene, so a Painted pointer from an earlier Load must not be used after the next one.
class ReflectLayerMaskTest : public DataFixture {
 protected:
  Painted* Load(const std::string& fields) {
    // The roots are copied into a vector first, so the loop does not walk the scene's own list
    // while objects are being destroyed.
    for (SceneObject* r : std::vector<SceneObject*>(engine.activeScene().rootObjects())) engine.DestroyImmediate(r);
    std::string text = R"({"objects": [{"name": "P", "components": [{"type": "Painted", "fields": )" + fields + "}]}]}";
    EXPECT_TRUE(SceneFile::LoadText(engine.activeScene(), text, "mask.json"));
    SceneObject* o = engine.activeScene().FindByPath("P");
    return o ? o->GetComponent<Painted>() : nullptr;
  }
};

TEST_F(ReflectLayerMaskTest, ReadsNumbersAndNamesAndWritesTheNumber) {
  Painted* p = Load(R"({"mask": ["Default", "ZVK_Vehicle"]})");
  ASSERT_TRUE(p);
  EXPECT_EQ(Errors(), "");
  // Default is layer 0 and ZVK_Vehicle layer 8, so the mask is 1 + 256 = 257, the number the dump
  // shows below.
  EXPECT_EQ(p->mask.value, (1u << 0) | (1u << 8));
  Json fields = SceneDump::ObjectJson(*p->gameObject())["components"][0]["fields"];
  EXPECT_EQ(fields["mask"], 257);
  EXPECT_EQ(fields["tint"], Json::parse(R"({"r": 1, "g": 1, "b": 1, "a": 1})"));

  // This is 2^32 - 1, all 32 bits set and the largest value a mask accepts; 4294967296 is among
  // the bad values below.
  p = Load(R"({"mask": 4294967295})");
  EXPECT_EQ(p->mask, LayerMask::All());
}

TEST_F(ReflectLayerMaskTest, BadValuesReportOneError) {
  // A bare name outside a list is rejected, and so is a layer number inside one: lists hold names
  // only.
  const char* cases[] = {R"({"mask": ["Nope"]})", R"({"mask": -1})", R"({"mask": 4294967296})", R"({"mask": "ZVK_Vehicle"})",
                         R"({"mask": [8]})"};
  for (const char* c : cases) {
    log.Clear();
    Painted* p = Load(c);
    ASSERT_TRUE(p) << c;
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << c << "\n" << Errors();
    EXPECT_EQ(p->mask, LayerMask::All()) << c;
  }
}

}  // namespace
}  // namespace dj::test
