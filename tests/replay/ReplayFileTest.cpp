// Recording files: a saved clip reads back bit for bit; files that are not recordings,
// truncated, damaged or from another vehicle are refused naming the file. Black box: a
// run of djdrive recorded with --record and played with --replay ends where it ended, and
// djdrive refuses a truncated file and one of another vehicle with a clear message.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "replay/ReplayFile.h"

namespace dj::test {
namespace {

namespace fs = std::filesystem;

// Writes recordings into a scratch directory, reads them back, and damages their raw bytes to see
// how loading reacts. Sample builds a clip in memory, ReplayFile saves and loads it, and Bytes and
// Write go around ReplayFile to reach the file content directly. The last test runs the djdrive
// program itself and is built only when DJDRIVE_EXE is defined. The directory name carries the
// process id, so test processes running side by side do not touch each other's files.
class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("djdrive-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  // Runs after a failed assertion too, so a failing test leaves no files behind.
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // The values change from frame to frame, so frames that were swapped or repeated on the way
  // through the file would show. Frame 10, for example, has t = 1, position (1, 0.3, -2999) and a
  // turn of 7 degrees.
  static ReplayFile Sample(int frames) {
    ReplayFile f;
    f.vehicle = "Player Car";
    f.scene = "TestTrack";
    f.clip.recordName = "Recording_20261225_120000";
    for (int i = 0; i < frames; ++i) {
      const float t = 0.1f * i;
      f.clip.inputs.push_back({t, 0.5f, -t, 0, 1, 0.25f});
      f.clip.transforms.push_back({{t, 0.3f, -3000 + t * t}, Quaternion::Euler(0, t * 7, 0)});
      f.clip.rigids.push_back({{0, -0.1f, t}, {0.01f, t, 0}});
    }
    return f;
  }
  // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
  // empty string.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // caller loads it.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir;
};

TEST_F(ReplayFiles, SavedClipReadsBackExactly) {
  const ReplayFile f = Sample(50);
  ASSERT_TRUE(ReplayFile::Save(Path("a.djreplay"), f));
  auto back = ReplayFile::Load(Path("a.djreplay"), "Player Car");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->vehicle, f.vehicle);
  EXPECT_EQ(back->scene, f.scene);
  // Sample does not set the step, so this is the default of ReplayFile.
  EXPECT_FLOAT_EQ(back->step, 0.02f);
  EXPECT_EQ(back->clip.recordName, f.clip.recordName);
  ASSERT_EQ(back->clip.frames(), 50u);
  for (size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(back->clip.transforms[i].position, f.clip.transforms[i].position);
    // Plain float equality, with no tolerance: a value rounded on its way through the file would
    // fail here.
    EXPECT_EQ(back->clip.transforms[i].rotation.w, f.clip.transforms[i].rotation.w);
    EXPECT_EQ(back->clip.rigids[i].angularVelocity, f.clip.rigids[i].angularVelocity);
    EXPECT_EQ(back->clip.inputs[i].steerInput, f.clip.inputs[i].steerInput);
  }
}

TEST_F(ReplayFiles, BadFilesAreRefusedNamingTheFile) {
  ASSERT_TRUE(ReplayFile::Save(Path("good"), Sample(20)));
  const std::string good = Bytes(Path("good"));
  std::string nan = good;
  const float bad = std::numeric_limits<float>::quiet_NaN();
  // Overwrites the last float of the file, which belongs to frame 19, the last of 20. The size
  // stays right, so only a check of the values can find it.
  std::memcpy(&nan[good.size() - 4], &bad, 4);
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;  // part of the message after the file's name
    // Defaults to the vehicle Sample writes, so just the row about a different vehicle has to name
    // one.
    std::string vehicle = "Player Car";
  };
  // A frame takes 76 bytes: 6 floats of input, 7 of transform and 6 of velocities. Cutting 30
  // bytes therefore spoils one frame and leaves 19 whole, while 76 extra zero bytes look like a
  // 21st frame. Twenty bytes are enough to recognise the format but not to hold the header.
  const Case cases[] = {
      {"cut-in-frames", good.substr(0, good.size() - 30), "is truncated: it holds 19 of its 20 frames"},
      {"cut-in-header", good.substr(0, 20), "is truncated: its header is cut short"},
      {"empty", "", "is not a replay file"},
      {"text", "{\"events\": []}", "is not a replay file"},
      {"extra", good + std::string(76, '\0'), "is damaged: 21 frames follow a header of 20"},
      {"nan", nan, "is damaged: frame 19 holds a value that is not a finite number"},
      {"other-car", good, "was recorded with the vehicle 'Player Car', not 'Truck'", "Truck"},
  };
  for (const Case& c : cases) {
    Write(Path(c.name), c.bytes);
    auto r = ReplayFile::Load(Path(c.name), c.vehicle);
    ASSERT_FALSE(r) << c.name;
    // The quoted path and the reason must stand next to each other, so a message naming the file
    // elsewhere would not pass.
    EXPECT_NE(r.error().find("'" + Path(c.name) + "' " + c.expected), std::string::npos) << r.error();
  }
  auto missing = ReplayFile::Load(Path("nowhere"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find(Path("nowhere")), std::string::npos);
}

#ifdef DJDRIVE_EXE
// The status stays -1 when the program could not be started or did not exit normally, which keeps
// both apart from its own exit codes.
struct RunResult {
  int status = -1;
  std::string output;
};

// Error output is merged into the pipe, so the messages the tests look for are found whichever
// stream they were written to.
RunResult Djdrive(const std::string& args) {
  RunResult r;
  const std::string cmd = std::string(DJDRIVE_EXE) + " --headless " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // Closing the pipe waits for the program and returns a wait status, not an exit code, so it has
  // to be unpacked first.
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Gives an empty list when the dump is missing or holds no such object. Callers must check for
// three values before indexing.
std::vector<double> CarPosition(const std::string& dumpPath) {
  std::ifstream in(dumpPath);
  if (!in) return {};
  const nlohmann::json dump = nlohmann::json::parse(in);
  for (const auto& o : dump["objects"])
    if (o["name"] == "Player Car") return o["position"].get<std::vector<double>>();
  return {};
}

TEST_F(ReplayFiles, DjdriveReplaysARecordedRunToTheSameEndAndRefusesBadFiles) {
  // Both runs share one preferences file, so a difference in settings cannot cause a difference in
  // the result.
  const std::string prefs = " --prefs " + Path("p.db");
  RunResult rec = Djdrive("--scene TestTrack --seconds 8" + prefs + " --input " DJ_TEST_DATA "/fixtures/Drive.input.json --record " +
                    Path("run.djreplay") + " --dump " + Path("rec.json"));
  ASSERT_EQ(rec.status, 0) << rec.output;
  // The replay finds the scene in the file and ends with the recording.
  RunResult play = Djdrive("--replay " + Path("run.djreplay") + prefs + " --dump " + Path("play.json"));
  ASSERT_EQ(play.status, 0) << play.output;
  EXPECT_EQ(play.output.find("Error"), std::string::npos) << play.output;
  const auto a = CarPosition(Path("rec.json")), b = CarPosition(Path("play.json"));
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  // Ground distance from x = 0, z = -3000: ending at (0, -2960) counts as 40. Without this check
  // two runs that never moved would agree and pass.
  const double moved = std::hypot(a[0], a[2] + 3000);
  EXPECT_GT(moved, 20) << "the recorded run went nowhere";
  EXPECT_LT(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 0.01) << a[0] << "," << a[2] << " vs " << b[0] << "," << b[2];

  const std::string good = Bytes(Path("run.djreplay"));
  Write(Path("cut.djreplay"), good.substr(0, good.size() / 2));
  RunResult cut = Djdrive("--replay " + Path("cut.djreplay") + prefs + " --frames 5");
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.output.find("replay file '" + Path("cut.djreplay") + "' is truncated"), std::string::npos) << cut.output;

  auto other = ReplayFile::Load(Path("run.djreplay"));
  ASSERT_TRUE(other);
  // Changing a loaded recording and saving it again gives a well-formed file in which the vehicle
  // name is the one thing that differs.
  other->vehicle = "DJ Truck";
  ASSERT_TRUE(ReplayFile::Save(Path("truck.djreplay"), *other));
  RunResult wrong = Djdrive("--replay " + Path("truck.djreplay") + prefs + " --frames 5");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.output.find("replay file '" + Path("truck.djreplay") +
                              "' was recorded with the vehicle 'DJ Truck', not 'Player Car'"),
            std::string::npos)
      << wrong.output;
}
#endif

}  // namespace
}  // namespace dj::test
