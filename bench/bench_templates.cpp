// Template benchmarks: instantiating a 200-object template (one component per object,
// with references inside the template that the copy remaps).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflect.h"
#include "platform/data/Templates.h"

namespace dj {

// Generates a JSON template on disk, loads it once by name and times how long the engine takes to
// copy it. The component mixes plain values, a vector, an array and two references, so a copy
// exercises each kind of field. The references are written as object paths within the template,
// and registration ties the JSON field names to the members. The asset folder has to be set before
// the template is requested, and the files are removed after the last copy.
class BenchPart : public Component {
  DJ_TYPE(BenchPart, Component)
 public:
  float mass = 1;  // kg
  int index = 0;
  Vector3 offset;
  std::vector<float> samples;
  Ref<SceneObject> root;
  Ref<BenchPart> parentPart;
};
DJ_REGISTER(BenchPart) {
  t.Field("mass", &BenchPart::mass);
  t.Field("index", &BenchPart::index);
  t.Field("offset", &BenchPart::offset);
  t.Field("samples", &BenchPart::samples);
  t.Field("root", &BenchPart::root);
  t.Field("parentPart", &BenchPart::parentPart);
}

}  // namespace dj

namespace {

// Components differ only in index and parentPath. The root reference is "Big" in all of them,
// while a leaf of the fourth group names "Big/G3" as its parent.
std::string Part(int index, const std::string& parentPath) {
  return R"({"type": "BenchPart", "fields": {"mass": 2.5, "index": )" + std::to_string(index) +
         R"(, "offset": [1, 2, 3], "samples": [0.1, 0.2, 0.3, 0.4], "root": "Big", "parentPart": ")" + parentPath + R"("}})";
}

/// Writes templates/Bench/Big.json under a fresh folder: a root, 10 groups and 189 leaves.
std::string WriteTemplate() {
  // The process id keeps benchmarks running at the same time out of each other's folder.
  std::string dir = std::filesystem::temp_directory_path().string() + "/djdrive-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir + "/templates/Bench");
  std::string j = R"({"name": "Big", "components": [)" + Part(0, "Big") + R"(], "children": [)";
  int n = 1;
  for (int g = 0; g < 10; ++g) {
    std::string group = "G" + std::to_string(g);
    j += (g ? ", " : "") + std::string(R"({"name": ")") + group + R"(", "components": [)" + Part(n++, "Big") +
         R"(], "children": [)";
    // The last group is one leaf short to land on exactly 200 objects: 1 root + 10 groups + 9 * 19
    // + 18 leaves.
    int leaves = g < 9 ? 19 : 18;
    for (int l = 0; l < leaves; ++l)
      j += (l ? ", " : "") + std::string(R"({"name": "L)") + std::to_string(l) + R"(", "position": [0, 1, 0], "components": [)" +
           Part(n++, "Big/" + group) + "]}";
    j += "]}";
  }
  j += "]}";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir + "/templates/Bench/Big.json") << j;
  return dir;
}

void TemplateInstantiate200(benchmark::State& state) {
  std::string dir = WriteTemplate();
  dj::Paths::SetAssets(dir);
  dj::Engine engine;
  dj::SceneObject* big = dj::Templates::Get("Bench/Big");
  if (!big) {
    state.SkipWithError("template did not load");
    return;
  }
  for (auto _ : state) {
    dj::SceneObject* copy = engine.Instantiate(*big);
    benchmark::DoNotOptimize(copy);
    // Destroying the copy is not timed, and doing it every round stops copies from piling up in
    // the scene.
    state.PauseTiming();
    engine.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("template_instantiate_200_ms", TemplateInstantiate200)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
