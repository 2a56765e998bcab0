// Settings assets by path: the type check, one shared instance, fields through the
// declarations, and refusal of paths that leave the resources folder.
#include "platform/data/ResourceFiles.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "platform/data/Templates.h"

namespace dj::test {
namespace {

// Assets are requested from Resources by a path without folder or extension, and the tests compare
// pointers as well as values, because a repeated load must return the same object. The fixture's
// log separates the two kinds of null result: a wrong type or a missing asset is silent, while a
// refused path logs an error.
class ResourceFilesTest : public DataFixture {};

TEST_F(ResourceFilesTest, LoadsByPathOnlyWithTheExpectedType) {
  auto* s = Resources::Load<TestSettings>("Test/Settings");
  ASSERT_TRUE(s);
  EXPECT_EQ(Errors(), "");
  EXPECT_FLOAT_EQ(s->gravity, 3.5f);
  EXPECT_EQ(s->title, "moon");
  EXPECT_EQ(s->path(), "Test/Settings");
  EXPECT_EQ(s->prefab.get(), Templates::Get("Vehicles/TestCar"));
  EXPECT_EQ(s->curve.length(), 3);
  EXPECT_FLOAT_EQ(s->curve.Evaluate(1), 3);

  EXPECT_EQ(Resources::Load<TestSettings>("Test/Settings"), s);  // shared and mutable
  // The asset exists but is a TestSettings, so asking for an unrelated type gives null; asking for
  // the base type Asset on the next line succeeds.
  EXPECT_EQ(Resources::Load<OtherSettings>("Test/Settings"), nullptr);
  EXPECT_EQ(Resources::Load<Asset>("Test/Settings"), s);
  EXPECT_EQ(Resources::Load<OtherSettings>("Test/Other")->level, 2);
  EXPECT_EQ(Errors(), "");
}

TEST_F(ResourceFilesTest, MissingPathIsNullWithoutError) {
  EXPECT_EQ(Resources::LoadAny("Test/Nothing"), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
}

TEST_F(ResourceFilesTest, PathsOutsideTheFolderAreRefused) {
  // The last two paths stay inside the folder and are refused for their form alone, one for a "."
  // component and one for an empty component.
  const char* paths[] = {"../fixtures/assets/resources/Test/Settings", "/etc/passwd", "Test/./Settings", "Test//Settings"};
  for (const char* p : paths) {
    log.Clear();
    EXPECT_EQ(Resources::LoadAny(p), nullptr) << p;
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << p;
    EXPECT_TRUE(log.Contains("Refused resource path")) << Errors();
  }
}

TEST_F(ResourceFilesTest, BadFieldKeepsItsDefaultAndTheRestLoads) {
  auto* s = Resources::Load<TestSettings>("Test/BadField");
  ASSERT_TRUE(s);
  // 9.81 is the default declared in TestSettings; the rejected text "down" never reaches the
  // field.
  EXPECT_FLOAT_EQ(s->gravity, 9.81f);
  EXPECT_EQ(s->title, "still loads");
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Has(Log::Level::Error,
                      "assets/resources/Test/BadField.json: TestSettings.gravity: expected a number, got \"down\""))
      << Errors();
}

TEST_F(ResourceFilesTest, AssetsThatReferenceEachOtherLoad) {
  auto* a = Resources::Load<TestSettings>("Test/CycleA");
  ASSERT_TRUE(a);
  EXPECT_EQ(Errors(), "");
  auto* b = Resources::Load<TestSettings>("Test/CycleB");
  ASSERT_TRUE(b);
  // Each asset names the other, so an asset must already be findable while its own fields are
  // being read. Starting a new load for each reference would never end.
  EXPECT_EQ(a->fallback.get(), b);
  EXPECT_EQ(b->fallback.get(), a);
  // A settings asset holding a template whose components name the asset itself.
  auto* s = Resources::Load<TestSettings>("Test/Settings");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->prefab->GetComponent<Probe>()->settings.get(), s);
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace dj::test
