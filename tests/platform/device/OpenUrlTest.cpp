// Opening addresses: only http and https reach the launcher, exactly as given; the
// default launcher execs directly, so shell syntax in an argument stays literal text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/device/UrlPolicy.h"

namespace dj {
namespace {

struct UrlCase {
  std::string url;
  bool accepted;
};

const std::vector<UrlCase>& Table() {
  static const std::vector<UrlCase> t = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.COM/Path?q=1&r=2#top", true},
      {"https://example.com:8443/a/b", true},
      {"https://[2001:db8::1]:443/", true},
      {"https://sub-domain.example.co.uk/%E2%82%B9", true},
      {"https://example.com?x=1", true},
      {"", false},
      {"example.com", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"market://details?id=x", false},
      {"https:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user:pass@example.com/", false},
      {"https://example.com@evil.test/", false},
      {"https://exa mple.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--new-window", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x1b[31m", false},
      {"https://example.com/\x7f", false},
      {"https://ex\xc3\xa4mple.com/", false},
      {"https://example.com:/", false},
      {"https://example.com:80a/", false},
      {"https://-example.com/", false},
      {"https://example.com;rm -rf ~/", false},
      {"https://$(reboot)/", false},
      {"https://" + std::string(UrlPolicy::kMaxLength, 'a'), false},
  };
  return t;
}

class OpenUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Application::SetUrlLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    Application::SetUrlLauncher({});
    Log::SetEcho(true);
  }
  std::vector<std::string> opened;
};

TEST_F(OpenUrl, OnlyCheckedHttpAddressesReachTheLauncher) {
  for (const UrlCase& c : Table()) {
    LogCapture log;
    opened.clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
    if (c.accepted) {
      ASSERT_EQ(opened.size(), 1u) << c.url;
      EXPECT_EQ(opened[0], c.url);
      EXPECT_EQ(log.Count(Log::Level::Error), 0) << c.url;
    } else {
      EXPECT_TRUE(opened.empty()) << c.url;
      EXPECT_EQ(log.Count(Log::Level::Error), 1) << c.url;
      EXPECT_TRUE(log.Contains("Refused to open address")) << c.url;
    }
  }
}

TEST_F(OpenUrl, RefusalLogNeverCarriesControlCharacters) {
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.com/\nFAKE LOG LINE\x1b[0m"));
  ASSERT_EQ(log.lines().size(), 1u);
  for (char c : log.lines()[0].message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "control character in log";
}

TEST_F(OpenUrl, LauncherFailureIsReported) {
  Application::SetUrlLauncher([](const std::string&) { return false; });
  EXPECT_FALSE(Application::OpenURL("https://example.com/"));
}

TEST(ProcessLauncher, ArgumentsAreNotInterpretedByAShell) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dj-launch-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A shell would expand $(id) and `id` and split at ; & |: only an exec creates a file
  // of exactly this name.
  const std::string name = "a$(id)`id`;b&c|d>e";
  ASSERT_TRUE(ProcessLauncher::SpawnDetached({"touch", (dir / name).string()}).ok());
  bool appeared = false;
  for (int i = 0; i < 200 && !appeared; ++i) {
    appeared = fs::exists(dir / name);
    if (!appeared) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(appeared);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(ProcessLauncher, MissingProgramIsAnError) {
  Status s = ProcessLauncher::SpawnDetached({"dj-no-such-program-here"});
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("cannot run dj-no-such-program-here"), std::string::npos) << s.error();
  EXPECT_FALSE(ProcessLauncher::SpawnDetached({}).ok());
}

}  // namespace
}  // namespace dj
