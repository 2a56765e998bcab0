// Black-box drive: the built game on the test track with a scripted keyboard (W held
// for 5 s, then A, then D, tests/vehicle/fixtures/DriveTestTrack.input.json). The dumps
// after the straight, after A and after D show the player car at speed and turning, and
// the chase camera behind it.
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

struct Pose {
  double x = 0, y = 0, z = 0;
  double yaw = 0;  // degrees, positive to the right (about +y)
};

Pose PoseOf(const Json& object) {
  const Json& p = object["position"];
  const Json& q = object["rotation"];
  const double qx = q[0], qy = q[1], qz = q[2], qw = q[3];
  Pose pose{p[0], p[1], p[2], 0};
  pose.yaw = std::atan2(2 * (qw * qy + qx * qz), 1 - 2 * (qy * qy + qx * qx)) * 180.0 / M_PI;
  return pose;
}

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

class DriveTestTrackRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("djdrive-drive-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the track for `seconds` with the scripted keys and returns the dump.
  Json Run(double seconds) {
    const std::string dump = (dir / ("dump-" + std::to_string(seconds) + ".json")).string();
    const std::string cmd = std::string(DJDRIVE_EXE) + " --headless --scene TestTrack --seconds " +
                            std::to_string(seconds) + " --prefs " + (dir / "p.db").string() + " --input " +
                            DJ_TEST_DATA "/fixtures/DriveTestTrack.input.json --dump " + dump + " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output;
    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
    std::ifstream in(dump);
    return in ? Json::parse(in) : Json{};
  }

  /// The car's pose and speed, and the camera's place relative to the car.
  struct State {
    Pose car;
    double speed = 0;  // km/h
    double cameraBehind = 0, cameraAbove = 0;
  };
  State Read(const Json& dump) {
    State s;
    const Json* car = Find(dump, "Player Car");
    const Json* cam = Find(dump, "ZVK Camera");
    if (!car || !cam) {
      ADD_FAILURE() << "no player car or chase camera in the dump";
      return s;
    }
    s.car = PoseOf(*car);
    s.speed = (*ComponentOf(*car, "ZVK_CarControllerV4"))["fields"]["speed"];
    const Pose c = PoseOf(*cam);
    const double yaw = s.car.yaw * M_PI / 180.0;
    const double dx = c.x - s.car.x, dz = c.z - s.car.z;
    s.cameraBehind = -(dx * std::sin(yaw) + dz * std::cos(yaw));  // along the car's back
    s.cameraAbove = c.y - s.car.y;
    const Json& target = (*ComponentOf(*cam, "ZVK_Camera"))["fields"]["cameraTarget"]["playerVehicle"];
    EXPECT_EQ(target, "Player Car");
    return s;
  }
  fs::path dir;
};

TEST_F(DriveTestTrackRun, HeldThrottleBringsTheCarToSpeedAndSteeringKeysTurnItWithTheCameraBehind) {
  const State straight = Read(Run(5.5));
  const State left = Read(Run(7.5));
  const State right = Read(Run(10));

  // W from 0.5 s to 5.5 s: off the start at (0, 0, -3000) straight ahead.
  EXPECT_GT(straight.speed, 40);
  EXPECT_GT(straight.car.z, -3000 + 30);
  EXPECT_LT(std::abs(straight.car.x), 1);
  EXPECT_LT(std::abs(straight.car.yaw), 2);
  // A for 2 s: turned left.
  EXPECT_LT(left.car.yaw, straight.car.yaw - 20);
  EXPECT_LT(left.car.x, straight.car.x - 3);
  EXPECT_GT(left.speed, 30);
  // D for 2 s: back to the right.
  EXPECT_GT(right.car.yaw, left.car.yaw + 20);

  for (const State* s : {&straight, &left, &right}) {
    EXPECT_GT(s->cameraBehind, 3);
    EXPECT_LT(s->cameraBehind, 12);
    EXPECT_GT(s->cameraAbove, 0.5);
  }
}

}  // namespace
