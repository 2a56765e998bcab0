// Preference store throughput: 10,000 SetInt calls on distinct keys followed by the one
// EndOfFrame() commit that writes them, on a real file in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/prefs/PrefsStore.h"

namespace {

// Times a burst of integer writes into a newly created store together with the commit that ends
// the frame. Opening, checking, closing and deleting the store happen while the timer is paused.
// Each round gets its own database file, so every commit inserts new rows and never updates those
// of an earlier round.
constexpr int kWrites = 10000;

void PrefsWrites(benchmark::State& state) {
  dj::Log::SetEcho(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "djprefs-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so from here on pattern holds the real folder
  // path.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  // Keys are built up front to keep string formatting out of the measurement.
  std::vector<std::string> keys;
  keys.reserve(kWrites);
  for (int i = 0; i < kWrites; ++i) keys.push_back("LevelStars_" + std::to_string(i));

  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string path = pattern + "/prefs-" + std::to_string(round++) + ".sqlite3";
    dj::PrefsStore store;
    if (!store.Open(path).ok()) {
      state.SkipWithError("cannot open the store");
      break;
    }
    state.ResumeTiming();
    for (int i = 0; i < kWrites; ++i) store.SetInt(keys[static_cast<size_t>(i)], i);
    store.EndOfFrame();
    state.PauseTiming();
    // Writes still pending after EndOfFrame mean nothing was committed, which would make the time
    // worthless.
    if (store.HasPendingWrites()) state.SkipWithError("the commit failed");
    (void)store.Close();
    std::error_code ec;
    // SQLite can leave -wal and -shm files beside the database; the error_code overload tolerates
    // those that do not exist.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("prefs_10000_writes_ms", PrefsWrites)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
