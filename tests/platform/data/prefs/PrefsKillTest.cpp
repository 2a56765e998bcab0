// PrefsStore under a hard kill: a forked child writes and flushes in a loop until the
// parent SIGKILLs it; the file must pass the integrity check and hold every flushed key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "PrefsTestFiles.h"
#include "platform/core/Log.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {
namespace {

std::string KeyOf(int run, int i) { return "Run" + std::to_string(run) + "_" + std::to_string(i); }
std::string SharedValue(int round, int k) {
  return std::string(static_cast<size_t>((round * 37 + k * 11) % 400), static_cast<char>('a' + k % 26));
}
constexpr int kShared = 40;

/// Child: writes three new keys per round (int, float, string) and rewrites 40 shared
/// ones, commits at the frame end, flushes every third round and reports the last flushed round on `report`.
/// Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int run, int report) {
  Log::SetEcho(false);
  PrefsStore store;
  if (!store.Open(path).ok()) _exit(3);
  for (int i = 0;; ++i) {
    store.SetInt(KeyOf(run, i), i);
    store.SetFloat(KeyOf(run, i) + "f", static_cast<float>(i) / 3.0f);
    store.SetString(KeyOf(run, i) + "s", std::string(static_cast<size_t>(i % 200), 'q'));
    store.SetInt("Counter", i);
    // Rewrite a spread of longer values each round so a commit touches many pages.
    for (int k = 0; k < kShared; ++k) store.SetString("Shared" + std::to_string(k), SharedValue(i, k));
    if (i % 3 == 2) {
      if (!store.Save().ok()) _exit(4);
      if (write(report, &i, sizeof i) != sizeof i) _exit(5);
    } else {
      store.EndOfFrame();
    }
  }
}

TEST(PrefsStore, KillDuringWritesNeverCorruptsOrLosesAFlushedWrite) {
  test::TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  std::random_device device;
  unsigned seed = device();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  constexpr int kRuns = 6;
  for (int run = 0; run < kRuns; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(path, run, fds[1]);
    }
    close(fds[1]);
    // Wait for the first flush, then let the child run on for a different time each run.
    int lastFlushed = -1;
    ASSERT_EQ(read(fds[0], &lastFlushed, sizeof lastFlushed), static_cast<ssize_t>(sizeof lastFlushed));
    int delayUs = std::uniform_int_distribution<int>(0, 60000)(random) + run * 5000;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);
    for (int value; read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);)
      lastFlushed = value;
    close(fds[0]);

    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delayUs) +
                 " us, last flushed round " + std::to_string(lastFlushed));
    {
      test::RawDb raw(path);
      EXPECT_EQ(raw.Query("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    }
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(path).ok());
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
    // One round is one transaction: the shared keys belong to the round the counter names.
    int counter = store.GetInt("Counter", -1);
    EXPECT_GE(counter, lastFlushed);
    for (int k = 0; k < kShared; ++k) {
      ASSERT_EQ(store.GetString("Shared" + std::to_string(k)), SharedValue(counter, k)) << "Shared" << k;
    }
    for (int i = 0; i <= lastFlushed; ++i) {
      const std::string key = KeyOf(run, i);
      ASSERT_EQ(store.GetInt(key, -1), i) << key;
      ASSERT_EQ(store.GetFloat(key + "f", -1.0f), static_cast<float>(i) / 3.0f) << key;
      ASSERT_EQ(store.GetString(key + "s", "absent"), std::string(static_cast<size_t>(i % 200), 'q')) << key;
    }
    // Earlier runs' flushed keys are still there too.
    if (run > 0) {
      EXPECT_EQ(store.GetInt(KeyOf(run - 1, 0), -1), 0);
    }
  }
}

}  // namespace
}  // namespace dj
