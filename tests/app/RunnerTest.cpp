// Black-box runs of the djdrive executable: headless frames, the dump and exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

// Starts the built executable as a child process through the shell and judges it by exit status,
// printed text, JSON dump and screenshot. Each test passes an argument string to Djdrive; those
// that read a dump check the status first, then parse the file and search it with FindObject and
// FindComponent. The fixture gives every test its own temporary folder for preferences and output,
// so runs within one test can share a store while separate tests cannot.
struct RunResult {
  int status;
  std::string output;
};

// The env text goes before the executable, so the shell takes it as variable assignments for that
// one command. Nothing is quoted here, so callers must pass arguments and paths that the shell
// reads as intended. Standard error is merged into the output, which is how the tests can search
// error messages.
RunResult Djdrive(const std::string& args, const std::string& env = "", const std::string& exe = DJDRIVE_EXE) {
  // Runs with a GL context report the driver's allocations as leaks: not ours.
  // LeakSanitizer's tracer itself crashes at times at the exit of a rendering child, so the
  // black-box runs leave leak checking to the in-process suites.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " " + exe + " " + args + " 2>&1";
  // A status of -1 means there was no normal exit to report, and it cannot be confused with the 0,
  // 1 and 2 that the tests expect.
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // The pipe is read to its end before this call, so a talkative child never blocks on a full
  // pipe. The result is a wait status, not an exit code: exit(2) arrives encoded and WEXITSTATUS
  // turns it back into 2.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name separates
    // tests within one process.
    dir = fs::temp_directory_path() / ("djdrive-runner-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  // GoogleTest calls this after a failed ASSERT too, since that only leaves the test body.
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(RunnerTest, HeadlessFramesWriteAValidDump) {
  RunResult r = Djdrive("--headless --frames 60 --prefs " + Path("p.db") + " --dump " + Path("out.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(Path("out.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"]["name"], "Menu");
  EXPECT_EQ(dump["scene"]["buildIndex"], 0);
  EXPECT_EQ(dump["frame"], 60);
  // 60 frames must add up to 1.0 s, which pins the default headless step to 1/60 s rather than
  // real elapsed time.
  EXPECT_NEAR(dump["time"].get<double>(), 1.0, 1e-6);
  EXPECT_TRUE(dump["objects"].is_array());
}

TEST_F(RunnerTest, SecondsOptionStopsOnUnscaledTime) {
  RunResult r = Djdrive("--headless --fps 50 --seconds 0.5 --prefs " + Path("p.db") + " --dump " + Path("out.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(Path("out.json"));
  // 0.5 s at 50 frames per second is 25 frames of 0.02 s.
  EXPECT_EQ(nlohmann::json::parse(in)["frame"], 25);
}

// Keeps two failures apart: status 2 for an option value that is refused, 1 for a scene that
// cannot be found. Asking for help is a success and gives 0.
TEST_F(RunnerTest, BadOptionsAndMissingScenesFailClearly) {
  RunResult bad = Djdrive("--frames zero");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--frames needs a whole number"), std::string::npos) << bad.output;
  // One letter short of a real scene name, so the message has to offer the nearest match as well
  // as quote the wrong name.
  RunResult missing = Djdrive("--headless --frames 1 --scene TestTrak --prefs " + Path("p.db"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("'TestTrak'"), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("nearest names in the build list: TestTrack"), std::string::npos) << missing.output;
  RunResult quality = Djdrive("--headless --frames 1 --quality Highest");
  EXPECT_EQ(quality.status, 2);
  EXPECT_NE(quality.output.find("\"Very High\""), std::string::npos) << quality.output;
  RunResult help = Djdrive("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

TEST_F(RunnerTest, PrefsCommandSeesTheGamesStore) {
  std::string db = Path("p.db");
  ASSERT_EQ(Djdrive("--prefs " + db + " prefs set Cash int 100").status, 0);
  // A second process does the listing, so the value can only have reached it through the database
  // file.
  RunResult list = Djdrive("--prefs " + db + " prefs list");
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.output.find("Cash\tint\t100"), std::string::npos) << list.output;
}

TEST_F(RunnerTest, HeadlessRunsAreReproducible) {
  std::string a = Path("a.json"), b = Path("b.json");
  ASSERT_EQ(Djdrive("--headless --frames 30 --seed 3 --prefs " + Path("p.db") + " --dump " + a).status, 0);
  ASSERT_EQ(Djdrive("--headless --frames 30 --seed 3 --prefs " + Path("p.db") + " --dump " + b).status, 0);
  std::ifstream ia(a), ib(b);
  std::string sa((std::istreambuf_iterator<char>(ia)), {}), sb((std::istreambuf_iterator<char>(ib)), {});
  // Compares the whole text, so even a last-digit difference in a number or a change in the order
  // of entries fails.
  EXPECT_EQ(sa, sb);
}

// Depth-first search that compares the full path at every node instead of splitting it into parts.
// The result points into the given JSON, which must outlive it. The const operator[] does not add
// missing keys, so each object needs both "path" and "children", even when it has no children.
const nlohmann::json* FindObject(const nlohmann::json& list, const std::string& path) {
  for (const auto& o : list) {
    if (o["path"] == path) return &o;
    if (const nlohmann::json* c = FindObject(o["children"], path)) return c;
  }
  return nullptr;
}

// Returns the first component of that type, or null; like FindObject, it points into the dump and
// copies nothing.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST_F(RunnerTest, ScriptedInputClicksDragsAndTypesIntoTheUI) {
  std::string input = std::string(DJ_TEST_DATA) + "/UIInputDemo.input.json";
  RunResult r = Djdrive("--headless --scene UIInputDemo --frames 120 --input " + input + " --prefs " + Path("p.db") +
                        " --dump " + Path("ui.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(Path("ui.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  const nlohmann::json* banner = FindObject(dump["objects"], "Canvas/Banner");
  const nlohmann::json* volume = FindObject(dump["objects"], "Canvas/Volume");
  const nlohmann::json* name = FindObject(dump["objects"], "Canvas/Name");
  // Stops here if a lookup failed, because the lines below dereference these pointers.
  ASSERT_TRUE(banner && volume && name);
  EXPECT_TRUE((*banner)["active"].get<bool>());  // the button's bound handler ran
  const nlohmann::json* slider = FindComponent(*volume, "Slider");
  const nlohmann::json* field = FindComponent(*name, "InputField");
  ASSERT_TRUE(slider && field);
  EXPECT_NEAR((*slider)["fields"]["value"].get<double>(), 0.75, 0.02);
  EXPECT_EQ((*field)["fields"]["text"], "DJ Rahul Rem");  // 12-character limit
}

TEST_F(RunnerTest, ScreenshotShowsTheChaseViewOfTheMovingCar) {
  // GL through SDL's offscreen driver; the driver's own allocations are not ours to report.
  std::string input = std::string(DJ_TEST_DATA) + "/Throttle.input.json";
  std::string png = Path("chase.png");
  RunResult r = Djdrive("--headless --scene TestTrack --frames 240 --size 640x360 --input " + input + " --prefs " +
                        Path("p.db") + " --screenshot " + png + " --dump " + Path("tt.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  // The final 3 forces RGB whatever the file holds, which the 3-byte stride in `at` depends on; n
  // only receives the file's own channel count.
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 360);
  // Rows are stored from the top down without padding: at(320, 10) is byte 3 * (10 * 640 + 320) =
  // 20160.
  auto at = [&](int x, int yFromTop) { return px + 3 * (yFromTop * w + x); };
  // Sky at the top, the red car in the lower middle of the frame.
  const unsigned char* sky = at(320, 10);
  EXPECT_GT(sky[2], sky[0]) << "sky should be blue";
  // The loops sample every fourth pixel of a 160 x 100 area, 40 columns by 25 rows, so 1000
  // samples. More than 100 red ones means over a tenth of that area.
  int red = 0;
  for (int y = 150; y < 250; y += 4)
    for (int x = 240; x < 400; x += 4) {
      const unsigned char* p = at(x, y);
      // The low green and blue limits keep bright grey or white pixels from counting as red.
      if (p[0] > 120 && p[1] < 80 && p[2] < 80) ++red;
    }
  // `sky` and `p` point into this buffer, so it is freed only after the last pixel is read.
  stbi_image_free(px);
  EXPECT_GT(red, 100) << "the car should fill the middle of the chase view";
  // And it moved.
  std::ifstream in(Path("tt.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  const nlohmann::json* car = FindObject(dump["objects"], "Player Car");
  ASSERT_TRUE(car);
  const nlohmann::json* controller = FindComponent(*car, "ZVK_CarControllerV4");
  ASSERT_TRUE(controller);
  EXPECT_GT((*controller)["fields"]["speed"].get<double>(), 20);
}

// A small game folder of its own: build list "Marker", "Broken"; scenes/Showcase/Turn.json
// is not in the build list.
const std::string kFixtureAssets = std::string(DJ_TEST_DATA) + "/fixtures/assets";

TEST_F(RunnerTest, AFirstSceneThatDoesNotParseExitsOneNamingTheFileAndPlace) {
  RunResult r = Djdrive("--headless --frames 5 --scene Broken --prefs " + Path("p.db"), "DJ_ASSETS=" + kFixtureAssets);
  EXPECT_EQ(r.status, 1) << r.output;
  // The search text starts at "assets/", so the check does not depend on where the source tree
  // lives.
  EXPECT_NE(r.output.find("assets/scenes/Broken.json: line 2, column 16: "), std::string::npos) << r.output;
}

TEST_F(RunnerTest, ASceneBelowTheScenesFolderLoadsByItsSubPath) {
  RunResult r = Djdrive("--headless --frames 2 --scene Showcase/Turn --prefs " + Path("p.db") + " --dump " + Path("d.json"),
                        "DJ_ASSETS=" + kFixtureAssets);
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(Path("d.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"]["name"], "Showcase/Turn");
  // -1 marks a scene that is not in the build list, while the name keeps its sub-folder.
  EXPECT_EQ(dump["scene"]["buildIndex"], -1);
  EXPECT_TRUE(FindObject(dump["objects"], "Turntable"));
}

TEST_F(RunnerTest, AnInstalledOrCopiedGameFindsTheAssetsBesideIt) {
  // The game linked (not copied: it is large) into the two layouts, next to the build so
  // the link stays on one file system. Its first scene tells which assets it found: the
  // source tree's would start in "Menu".
  const fs::path root = fs::path(DJDRIVE_EXE).parent_path() / ("layout-test-" + std::to_string(::getpid()));
  struct Layout {
    const char* name;
    fs::path exe, assets;
  };
  const Layout layouts[] = {
      {"installed (bin/ and share/djdrive/assets)", root / "prefix/bin/djdrive", root / "prefix/share/djdrive/assets"},
      {"copied (assets beside the executable)", root / "copy/djdrive", root / "copy/assets"},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    fs::create_directories(l.exe.parent_path());
    fs::create_directories(l.assets.parent_path());
    // With an error code the link reports failure instead of throwing, so the test can fall back
    // to a copy.
    std::error_code ec;
    fs::create_hard_link(DJDRIVE_EXE, l.exe, ec);
    if (ec) fs::copy_file(DJDRIVE_EXE, l.exe, fs::copy_options::overwrite_existing);
    fs::copy(kFixtureAssets, l.assets, fs::copy_options::recursive);
    // The empty assignment overrides any DJ_ASSETS inherited from the test's own environment, so
    // the executable has to find the folder from its own location.
    RunResult r = Djdrive("--headless --frames 2 --prefs " + Path("p.db") + " --dump " + Path("d.json"), "DJ_ASSETS=",
                          l.exe.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(Path("d.json"));
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(dump["scene"]["name"], "Marker") << r.output;
  }
  // This tree lies beside the build and not in the fixture's folder, so TearDown does not remove
  // it.
  fs::remove_all(root);
}

}  // namespace
