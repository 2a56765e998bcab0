// Core loop benchmarks: one frame with 1,000 updating components.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// Times one engine tick over 1,000 objects, each carrying a component whose Update does a single
// multiply and add, at a fixed step of 1/60 s.
class Spinner : public Component {
  DJ_TYPE(Spinner, Component)
 public:
  float angle = 0;
  float speed = 90;  // degrees per second
  void Update() override { angle += speed * Time::deltaTime(); }
};
DJ_REGISTER(Spinner) {
  t.Field("speed", &Spinner::speed);
  t.State("angle", &Spinner::angle);
}

}  // namespace dj

static void FrameWith1000Components(benchmark::State& state) {
  dj::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.activeScene().CreateObject("S" + std::to_string(i))->AddComponent<dj::Spinner>();
  // This untimed tick keeps work done only in the first frame out of the measurement.
  engine.Tick(1.0 / 60);
  for (auto _ : state) engine.Tick(1.0 / 60);
}

int main(int argc, char** argv) {
  // Registration has to come before RunSpecifiedBenchmarks, which runs only what is registered by
  // then.
  benchmark::RegisterBenchmark("frame_1000_components_us", FrameWith1000Components)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
