// Black-box drive: the built game on the truck-and-trailer showcase (the test track's
// ground) with a scripted keyboard: away, a left bend, a right bend, then braking
// (tests/vehicle/fixtures/trailer/DriveAround.input.json). The dump at the end shows the
// stage trailer still coupled, its hitch on the tow point, upright behind the truck.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The result points into the dump itself, so the parsed document must outlive it. The first object
// with a matching name wins, and null means there is none; the test asserts on that before it
// reads any field.
const Json* Find(const Json& dump, const std::string& name) {
  for (const Json& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

const Json* ComponentOf(const Json& object, const std::string& type) {
  for (const Json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// World pose of one dumped object. The rotation is read in x, y, z, w order, and the methods below
// rely on it having unit length.
struct Frame {
  double p[3];
  double q[4];
  explicit Frame(const Json& o) {
    for (int i = 0; i < 3; ++i) p[i] = o["position"][i];
    for (int i = 0; i < 4; ++i) q[i] = o["rotation"][i];
  }
  /// A local point in world space (rotation formula of a unit quaternion).
  void Apply(const double v[3], double out[3]) const {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // t is twice the cross product of the quaternion's vector part with v; the result is p + v +
    // w*t plus the cross product of that vector part with t. For a 90 degree yaw, q = (0, 0.707,
    // 0, 0.707), and v = (0, 0, 1): t = (1.414, 0, 0), w*t adds (1, 0, 0), the last term adds (0,
    // 0, -1), so v turns into (1, 0, 0).
    const double t[3] = {2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])};
    out[0] = p[0] + v[0] + w * t[0] + (y * t[2] - z * t[1]);
    out[1] = p[1] + v[1] + w * t[1] + (z * t[0] - x * t[2]);
    out[2] = p[2] + v[2] + w * t[2] + (x * t[1] - y * t[0]);
  }
  // World height of the local up axis: 1 upright, 0 on its side, -1 on its roof. The test's bound
  // of 0.95 allows about 18 degrees of tilt.
  double UpY() const { return 1 - 2 * (q[0] * q[0] + q[2] * q[2]); }
  // Heading of the local +z axis in degrees, from -180 to 180, with 0 along world +z and 90 along
  // world +x.
  double Yaw() const {
    return std::atan2(2 * (q[3] * q[1] + q[0] * q[2]), 1 - 2 * (q[1] * q[1] + q[0] * q[0])) * 180.0 / M_PI;
  }
};

TEST(TrailerDriveRun, TheStageTrailerStaysCoupledRoundTheBends) {
#ifndef DJDRIVE_EXE
  GTEST_SKIP() << "the game is not built";
#else
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("djdrive-trailer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string dump = (dir / "dump.json").string();
  const std::string cmd = std::string(DJDRIVE_EXE) + " --headless --scene Showcase/TruckTrailer --seconds 13 --prefs " +
                          (dir / "p.db").string() + " --input " DJ_TEST_DATA "/fixtures/trailer/DriveAround.input.json --dump " +
                          dump + " 2>&1";
  std::string output;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    // The pipe is read to its end first, so the game cannot block on a full pipe while it is being
    // waited for. The status is a wait status: a game killed by a signal fails the first half of
    // the check.
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output;
  }
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  std::ifstream in(dump);
  ASSERT_TRUE(in) << output;
  const Json d = Json::parse(in);
  // The dump is already parsed into memory here, so the directory can go before the checks that
  // may end the test early.
  fs::remove_all(dir);

  const Json* truck = Find(d, "Truck");
  const Json* trailer = Find(d, "Stage Trailer");
  ASSERT_TRUE(truck && trailer);
  const Json* tt = ComponentOf(*trailer, "ZVK_TruckTrailer");
  ASSERT_TRUE(tt);
  EXPECT_EQ(tt->at("fields").at("attached"), true);
  EXPECT_EQ(tt->at("fields").at("carController"), "Truck");

  const Frame t(*truck), s(*trailer);
  // The same joint seen from both sides, each in its own object's local space; while coupled, the
  // two world points must nearly coincide.
  const double hitchLocal[3] = {0, 0.75, -3.85}, eyeLocal[3] = {0, 0.75, 4.6};
  double hitch[3], eye[3];
  t.Apply(hitchLocal, hitch);
  s.Apply(eyeLocal, eye);
  const double gap = std::hypot(hitch[0] - eye[0], hitch[1] - eye[1], hitch[2] - eye[2]);
  EXPECT_LT(gap, 0.15) << "the drawbar's eye stays on the tow point";
  EXPECT_GT(std::hypot(t.p[0], t.p[2] + 3000), 50) << "the truck drove on";
  EXPECT_GT(s.UpY(), 0.95) << "the trailer stays upright";
  EXPECT_GT(std::fabs(t.Yaw()), 10) << "the bends turned the truck";
  EXPECT_LT(std::fabs(t.Yaw() - s.Yaw()), 45) << "no jack-knife";
#endif
}

}  // namespace
