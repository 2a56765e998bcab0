// bench_merge: merges Google Benchmark JSON outputs into one object of metric -> median.
// A benchmark's median real time is reported under its name (converted to the unit its
// name ends in: _ns, _us, _ms or _s); user counters are reported under their own names.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

namespace {
double ToUnit(double value, const std::string& fromUnit, const std::string& name) {
  double ns = value;
  if (fromUnit == "us") ns = value * 1e3;
  else if (fromUnit == "ms") ns = value * 1e6;
  else if (fromUnit == "s") ns = value * 1e9;
  auto ends = [&](const char* suf) {
    std::string s(suf);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (ends("_ns")) return ns;
  if (ends("_us")) return ns / 1e3;
  if (ends("_ms")) return ns / 1e6;
  if (ends("_s")) return ns / 1e9;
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
      if (!hadCounter) out[name] = ToUnit(b.value("real_time", 0.0), b.value("time_unit", "ns"), name);
    }
  }
  std::ofstream o(argv[1]);
  o << out.dump(2) << "\n";
  return 0;
}
