// bench_merge: merges Google Benchmark JSON outputs into one object of metric -> median.
// A benchmark's median real time is reported under its name (converted to the unit its
// name carries as a word: _ns, _us, _ms or _s); user counters under their own names.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

namespace {
/// The time unit a metric's name carries as one of its "_"-separated words (ns, us, ms or
/// s), or empty. "render_frame_ms_llvmpipe" is in milliseconds.
std::string UnitOf(const std::string& name) {
  std::string unit;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('_', start);
    std::string word = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (word == "ns" || word == "us" || word == "ms" || word == "s") unit = word;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return unit;
}

double ToUnit(double value, const std::string& fromUnit, const std::string& toUnit) {
  double ns = value;
  if (fromUnit == "us") ns = value * 1e3;
  else if (fromUnit == "ms") ns = value * 1e6;
  else if (fromUnit == "s") ns = value * 1e9;
  if (toUnit == "ns") return ns;
  if (toUnit == "us") return ns / 1e3;
  if (toUnit == "ms") return ns / 1e6;
  if (toUnit == "s") return ns / 1e9;
  return value;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_merge OUT.json IN.json...\n";
    return 2;
  }
  Json out = Json::object();
  {
    std::ifstream existing(argv[1]);
    if (existing) {
      try {
        existing >> out;
        if (!out.is_object()) out = Json::object();
      } catch (...) {
        out = Json::object();
      }
    }
  }
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    Json j;
    try {
      in >> j;
    } catch (const std::exception& e) {
      std::cerr << "bench_merge: " << argv[i] << ": " << e.what() << "\n";
      continue;
    }
    for (auto& b : j["benchmarks"]) {
      if (b.value("aggregate_name", "") != "median") continue;
      std::string name = b.value("run_name", b.value("name", ""));
      auto slash = name.find('/');
      if (slash != std::string::npos) name = name.substr(0, slash);
      bool hadCounter = false;
      static const char* kStandard[] = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                                        "repetitions", "threads", "aggregate_name", "aggregate_unit", "iterations",
                                        "real_time", "cpu_time", "time_unit", "repetition_index"};
      for (auto it = b.begin(); it != b.end(); ++it) {
        bool standard = false;
        for (auto* k : kStandard)
          if (it.key() == k) standard = true;
        if (standard || !it.value().is_number()) continue;
        out[it.key()] = it.value();
        hadCounter = true;
      }
      // A benchmark named after a time metric reports its median time even when it also
      // has counters (a render frame with its draw-call count, say).
      std::string unit = UnitOf(name);
      if ((!unit.empty() && !out.contains(name)) || !hadCounter)
        out[name] = ToUnit(b.value("real_time", 0.0), b.value("time_unit", "ns"), unit);
    }
  }
  std::ofstream o(argv[1]);
  o << out.dump(2) << "\n";
  return 0;
}
