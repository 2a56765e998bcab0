// Field readers: numbers at the edges of their types, enums by name, list paths.
#include <gtest/gtest.h>

#include "platform/core/Reflect.h"

namespace dj {

namespace {
// Gathers errors instead of logging them, each prefixed with the last entry of fieldPath. The
// constructor pushes "f" because these tests call the readers directly, with no enclosing field to
// supply a path, and ReportError needs a non-empty one.
class Collect : public ReadContext {
 public:
  Collect() { fieldPath.push_back("f"); }
  void ReportError(std::string_view m) override { errors.push_back(fieldPath.back() + ": " + std::string(m)); }
  EngineObject* ResolveReference(const Json&, const TypeInfo&) override { return nullptr; }
  std::vector<std::string> errors;
};
enum class Drive { FWD, RWD, AWD };
}  // namespace
DJ_ENUM(Drive, "FWD", "RWD", "AWD");

TEST(FieldRead, IntegersRefuseWhatTheyCannotHold) {
  struct Case {
    const char* json;
    bool ok;
    long long want;
  };
  // A whole number written as 5.0 is accepted, while 5.5 is refused rather than rounded.
  // 2147483648 is one past the largest int, and -2147483648 is exactly the smallest, so the pair
  // pins both ends of the range.
  for (const Case& k : {Case{"5", true, 5}, Case{"5.0", true, 5}, Case{"5.5", false, 0}, Case{"1.2e77", false, 0},
                        Case{"-1e30", false, 0}, Case{"2147483648", false, 0}, Case{"-2147483648", true, -2147483648LL},
                        Case{"\"7\"", false, 0}}) {
    Collect c;
    int v = 0;
    bool ok = FieldTraits<int>::Read(v, Json::parse(k.json), c);
    EXPECT_EQ(ok, k.ok) << k.json;
    if (k.ok) EXPECT_EQ(v, k.want) << k.json;
    else EXPECT_EQ(c.errors.size(), 1u) << k.json;
  }
  Collect c;
  uint64_t big = 0;
  // This is 2^64 - 1. Passing through a double would round it up to 2^64, so the reader has to
  // keep it an integer all the way.
  EXPECT_TRUE(FieldTraits<uint64_t>::Read(big, Json::parse("18446744073709551615"), c));
  EXPECT_EQ(big, 18446744073709551615ull);
  EXPECT_FALSE(FieldTraits<uint32_t>::Read(*reinterpret_cast<uint32_t*>(&big), Json::parse("-1"), c));
}

TEST(FieldRead, FloatsRefuseNumbersBeyondFloatRange) {
  Collect c;
  float f = 1;
  EXPECT_FALSE(FieldTraits<float>::Read(f, Json::parse("7.7e88"), c));
  EXPECT_EQ(f, 1);
  Vector3 v{1, 2, 3};
  // A vector is all or nothing: the second number is out of range, and the first must not have
  // been written either.
  EXPECT_FALSE(FieldTraits<Vector3>::Read(v, Json::parse("[1, 1e300, 0]"), c));
  EXPECT_EQ(v, (Vector3{1, 2, 3}));
  EXPECT_TRUE(FieldTraits<float>::Read(f, Json::parse("0.1"), c));
  Json out;
  struct NoRefs : WriteContext {
    Json ReferenceText(const EngineObject*) override { return nullptr; }
  } w;
  FieldTraits<float>::Write(f, out, w);
  EXPECT_EQ(out.dump(), "0.1");  // shortest text, not 0.10000000149011612
}

TEST(FieldRead, EnumsByNameOrNumberAndUnknownNamesListTheChoices) {
  Collect c;
  Drive d = Drive::FWD;
  EXPECT_TRUE(FieldTraits<Drive>::Read(d, Json::parse("\"AWD\""), c));
  EXPECT_EQ(d, Drive::AWD);
  // Numbers follow the declaration order, so 1 is RWD.
  EXPECT_TRUE(FieldTraits<Drive>::Read(d, Json::parse("1"), c));
  EXPECT_EQ(d, Drive::RWD);
  EXPECT_FALSE(FieldTraits<Drive>::Read(d, Json::parse("\"BIASED\""), c));
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0], "f: unknown value \"BIASED\" (expected one of FWD, RWD, AWD)");
  EXPECT_EQ(EnumName(Drive::RWD), "RWD");
}

TEST(FieldRead, ListElementErrorsNameTheIndexAndKeepTheRest) {
  Collect c;
  std::vector<float> v;
  // The bad element fails the read as a whole but keeps its slot, so 3 still lands at index 2.
  EXPECT_FALSE(FieldTraits<std::vector<float>>::Read(v, Json::parse("[1, \"x\", 3]"), c));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[2], 3);
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0], "f[1]: expected a number, got \"x\"");
}

TEST(FieldRead, RotationsFromEulerDegreesOrQuaternions) {
  Collect c;
  Quaternion q;
  EXPECT_TRUE(FieldTraits<Quaternion>::Read(q, Json::parse("[0, 90, 0]"), c));
  // A yaw of 90 degrees turns forward, +z, onto +x.
  Vector3 f = q * Vector3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  // Four numbers are taken as a quaternion with w last; its length of 2 is divided out, leaving w
  // = 1.
  EXPECT_TRUE(FieldTraits<Quaternion>::Read(q, Json::parse("[0, 0, 0, 2]"), c));
  EXPECT_NEAR(q.w, 1, 1e-6);  // normalised
}

}  // namespace dj
