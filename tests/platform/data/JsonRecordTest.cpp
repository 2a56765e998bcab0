// JSON records: keys in declaration order, colours as {"r","g","b","a"}, round trips,
// partial fills, and invalid text leaving the record unchanged.
#include "platform/data/JsonRecord.h"

#include <gtest/gtest.h>

#include "DataTestTypes.h"

namespace dj::test {
namespace {

// Each test puts a Loadout record, with its nested Trim, through JsonRecord::ToJson or
// JsonRecord::FromJson and compares single fields or the whole text. ToJson doubles as a snapshot:
// it writes every declared field, so equal text before and after a call shows that nothing in the
// record changed. No engine or fixture is involved, and each test or case starts from a new record
// holding the declared defaults.
TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
  Loadout l;
  EXPECT_EQ(JsonRecord::ToJson(l),
            R"({"paint":-1,"spoiler":-1,"siren":false,"engineLevel":0.0,"plate":"DJ","drive":"RWD","decals":[],)"
            R"("customizationData":{"initialized":false,"neonColor":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},"smoke":0.5}})");
}

TEST(JsonRecord, RoundTripsEveryValue) {
  Loadout l;
  l.paint = 4;
  l.siren = true;
  l.engineLevel = 0.1f;
  // The plate mixes a non-ASCII letter with quotes, so both the UTF-8 bytes and the escaping have
  // to survive the trip.
  l.plate = "Zoë \"7\"";
  l.drive = DriveMode::AWD;
  l.decals = {3, 1, 2};
  l.customizationData.initialized = true;
  l.customizationData.neonColor = Color(0.2f, 0.4f, 1.0f / 3.0f, 1);
  l.customizationData.smoke = 1e-7f;
  std::string text = JsonRecord::ToJson(l);
  // Widened to double, 0.1f is about 0.100000001, so a comma straight after 0.1 shows that the
  // float was written in its shortest form.
  EXPECT_NE(text.find("\"engineLevel\":0.1,"), std::string::npos) << text;

  Loadout back;
  ASSERT_TRUE(JsonRecord::FromJson(back, text));
  // Comparing the texts also covers the fields not checked one by one below, such as drive and
  // decals.
  EXPECT_EQ(JsonRecord::ToJson(back), text);
  EXPECT_EQ(back.engineLevel, 0.1f);
  EXPECT_EQ(back.customizationData.neonColor.b, 1.0f / 3.0f);  // bit-exact
  EXPECT_EQ(back.customizationData.smoke, 1e-7f);
  EXPECT_EQ(back.plate, l.plate);
}

TEST(JsonRecord, FillsOnlyThePresentKeys) {
  Loadout l;
  l.paint = 2;
  // Reading merges into the record at every level: paint stays 2 because its key is absent, and
  // neonColor keeps its default although its parent object is present.
  ASSERT_TRUE(JsonRecord::FromJson(l, R"({"siren": true, "customizationData": {"smoke": 0.25}})"));
  EXPECT_TRUE(l.siren);
  EXPECT_EQ(l.paint, 2);
  EXPECT_EQ(l.plate, "DJ");
  EXPECT_FLOAT_EQ(l.customizationData.smoke, 0.25f);
  EXPECT_EQ(l.customizationData.neonColor, Color(1, 1, 1, 1));
}

TEST(JsonRecord, IgnoresKeysTheTypeDoesNotDeclare) {
  Loadout l;
  ASSERT_TRUE(JsonRecord::FromJson(l, R"({"paint": 3, "future": [1], "customizationData": {"newThing": 2, "smoke": 1}})"));
  EXPECT_EQ(l.paint, 3);
  EXPECT_FLOAT_EQ(l.customizationData.smoke, 1);
}

TEST(JsonRecord, InvalidTextChangesNothing) {
  // Many cases put a valid paint of 1 before the fault. A reader that stored values as it went
  // would leave paint at 1 instead of 5.
  const char* cases[] = {
      "",
      "not json",
      R"({"paint": 1)",
      R"([1, 2])",
      R"("text")",
      R"({"paint": 1, "siren": "yes"})",
      R"({"paint": 1, "customizationData": {"smoke": "x"}})",
      R"({"paint": 1, "decals": [1, "x"]})",
      R"({"paint": 1, "drive": "XWD"})",
      R"({"paint": 99999999999})",
      R"({"customizationData": {"neonColor": {"r": "red"}}})",
      // Beyond float range: would read as infinity and write back as null.
      R"({"engineLevel": 1e300})",
      R"({"customizationData": {"neonColor": [1, 1, 1e39]}})",
  };
  for (const char* text : cases) {
    Loadout l;
    l.paint = 5;
    l.decals = {9};
    std::string before = JsonRecord::ToJson(l);
    Status s = JsonRecord::FromJson(l, text);
    EXPECT_FALSE(s) << text;
    EXPECT_FALSE(s.error().empty()) << text;
    EXPECT_EQ(JsonRecord::ToJson(l), before) << text;
  }
}

TEST(JsonRecord, ErrorNamesTheField) {
  Loadout l;
  Status s = JsonRecord::FromJson(l, R"({"customizationData": {"smoke": "x"}})");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "JSON text: Loadout.customizationData.smoke: expected a number, got \"x\"");
}

}  // namespace
}  // namespace dj::test
