// soundgen: writes every sound effect and music track of the game as WAV files into
// the folder given on the command line. Deterministic: the same files every run.
//   soundgen OUT_DIR [--only NAME]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <vector>
#include <string>

#include "Effects.h"
#include "Music.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen OUT_DIR [--only NAME]\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::string only = argc >= 4 && std::strcmp(argv[2], "--only") == 0 ? argv[3] : "";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "[soundgen] cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  // Every file is independent (own seed, own state), so they are made in parallel and
  // come out the same whatever the order.
  std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> jobs;
  for (const auto& e : soundgen::AllEffects())
    jobs.push_back({e.name, [e](const std::string& p) { return soundgen::WriteWav(p, e.make()); }});
  for (const auto& t : soundgen::AllTracks())
    jobs.push_back({t.name, [t](const std::string& p) { return soundgen::WriteWav(p, t.make()); }});
  std::vector<std::future<bool>> results;
  std::vector<std::string> names;
  for (auto& [name, job] : jobs) {
    if (!only.empty() && name != only) continue;
    std::string path = (dir / (name + ".wav")).string();
    names.push_back(name);
    results.push_back(std::async(std::launch::async, job, path));
  }
  int written = 0, failed = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    bool ok = results[i].get();
    ok ? ++written : ++failed;
    if (!ok) std::fprintf(stderr, "[soundgen] failed to write %s.wav\n", names[i].c_str());
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("[soundgen] %d files in %s (%.0f ms)\n", written, dir.c_str(), ms);
  return failed == 0 ? 0 : 1;
}
