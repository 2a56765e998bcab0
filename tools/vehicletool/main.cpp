// vehicletool: the vehicle package's small command.
//   vehicletool check                 load the three settings assets; list presets and surfaces
//   vehicletool setup <template>      run CreateWheelColliders (when the template has wheel
//                                     models but no wheels) and CheckCOMPosition on a copy
//                                     of a vehicle template and print the result as JSON
//   vehicletool drive [options]       drive the test track's player car headless and print
//                                     telemetry every half second
//        --seconds S (20) --throttle T (1) --brake-at S (-1) --steer X (0) --steer-at S (0)
//        --preset I (settings' choice)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/SceneDump.h"
#include "platform/data/Templates.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/controller/ZVK_InitialSettings.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace {

// Running count of error-level log lines. Each command reads it at its end to choose between exit
// status 0 and 1, so an error logged during loading fails the run even when the command prints its
// full output.
int errors = 0;

// Adds a log sink that bumps the counter for error lines and ignores other levels. main calls it
// once, before it dispatches to a command, so that errors logged while assets load are counted
// too.
void CountErrors() {
  dj::Log::AddSink([](const dj::Log::Line& l) {
    if (l.level == dj::Log::Level::Error) ++errors;
  });
}

// Needs the scene files installed but no PhysicsModule, since it only reads settings and simulates
// nothing.
int Check() {
  dj::Engine engine;
  dj::InstallSceneFiles(engine);
  dj::ZVK_Settings* s = dj::ZVK_Settings::Instance();
  dj::ZVK_GroundMaterials* g = dj::ZVK_GroundMaterials::Instance();
  dj::ZVK_InitialSettings* init = dj::ZVK_InitialSettings::Instance();
  std::printf("presets (selected %d, in force: %s)\n", s->behaviorSelectedIndex, s->overrideBehavior ? "yes" : "no");
  for (size_t i = 0; i < s->behaviorTypes.size(); ++i) {
    const auto& b = s->behaviorTypes[i];
    std::printf("  %zu %-16s ABS %d ESP %d TCS %d steer %s drift %d yaw %d side %.2f/%.2f\n", i, b.behaviorName.c_str(),
                b.ABS, b.ESP, b.TCS, dj::EnumName(b.steeringType).c_str(), b.applyExternalWheelFrictions,
                b.applyRelativeTorque, b.sidewaysExtremumValue, b.sidewaysAsymptoteValue);
  }
  std::printf("surfaces\n");
  for (size_t i = 0; i < g->frictions.size(); ++i) {
    const auto& f = g->frictions[i];
    // A friction entry may have no ground material, so the pointer is tested before its path is
    // read and "(none)" is printed instead.
    std::printf("  %zu %-28s fwd %.2f side %.2f slip %.2f damp %.1f%s\n", i,
                f.groundMaterial ? f.groundMaterial->path().c_str() : "(none)", f.forwardStiffness, f.sidewaysStiffness,
                f.slip, f.damp, f.deflate ? " deflates" : "");
  }
  std::printf("initial: mass %.0f kg, spring %.0f N/m, damper %.0f, travel %.2f m\n", init->mass, init->suspensionSpring,
              init->suspensionDamping, init->suspensionDistance);
  return errors ? 1 : 0;
}

int Setup(const std::string& path) {
  dj::Engine engine;
  dj::PhysicsModule physics(engine);
  dj::InstallSceneFiles(engine);
  dj::SceneObject* prefab = dj::Templates::Get(path);
  if (!prefab) return 1;
  // Both setup steps below change the object, so they work on an instance and leave the template
  // as loaded.
  dj::SceneObject* copy = engine.Instantiate(*prefab);
  auto* car = copy ? copy->GetComponent<dj::ZVK_CarControllerV4>() : nullptr;
  if (!car) {
    std::fprintf(stderr, "vehicletool: '%s' has no ZVK_CarControllerV4 on its root\n", path.c_str());
    return 1;
  }
  // Wheels are built only when the front left collider is unset and there is no "Wheel Colliders"
  // child. Either one counts as an existing setup and is kept.
  if (!car->FrontLeftWheelCollider && !car->transform().Find("Wheel Colliders")) car->CreateWheelColliders();
  car->CheckCOMPosition();
  std::printf("%s\n", dj::SceneDump::ObjectJson(*copy).dump(2).c_str());
  return errors ? 1 : 0;
}

// Expects argv to start at the first option, after the command name. Returns 2 for an unknown
// option, 1 when the scene or player car is missing or an error was logged, and 0 otherwise.
int Drive(int argc, char** argv) {
  float seconds = 20, throttle = 1, brakeAt = -1, steer = 0, steerAt = 0;
  int preset = -1;
  // Options are read as name and value pairs, hence the step of two. The bound keeps argv[i + 1]
  // inside the array.
  for (int i = 0; i + 1 < argc; i += 2) {
    const float v = static_cast<float>(std::atof(argv[i + 1]));
    if (!std::strcmp(argv[i], "--seconds")) seconds = v;
    else if (!std::strcmp(argv[i], "--throttle")) throttle = v;
    else if (!std::strcmp(argv[i], "--brake-at")) brakeAt = v;
    else if (!std::strcmp(argv[i], "--steer")) steer = v;
    else if (!std::strcmp(argv[i], "--steer-at")) steerAt = v;
    else if (!std::strcmp(argv[i], "--preset")) preset = static_cast<int>(v);
    else {
      std::fprintf(stderr, "vehicletool: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  dj::Engine engine;
  dj::PhysicsModule physics(engine);
  dj::InstallSceneFiles(engine);
  if (!engine.LoadSceneNow("TestTrack")) return 1;
  // The default of -1 skips this call, which leaves the preset chosen by the settings in force.
  if (preset >= 0) dj::ZVK_SceneManager::Instance()->SetBehavior(preset);
  dj::SceneObject* player = engine.FindWithTag("Player");
  auto* car = player ? player->GetComponent<dj::ZVK_CarControllerV4>() : nullptr;
  if (!car) return 1;
  dj::ZVK_Inputs& in = dj::ZVK_InputManager::Instance()->inputs;
  // Runs 50 ticks of 0.02 s, one simulated second, before the start position is taken. Telemetry
  // time and distance therefore leave this period out.
  for (int i = 0; i < 50; ++i) engine.Tick(0.02);
  const dj::Vector3 start = car->transform().position();
  std::printf("   t     km/h  gear dir   rpm  clutch  thr  brk  steer  yaw    x       z      ABS TCS ESP slipF  slipS\n");
  // There are 50 frames to a second, so the default 20 s gives 1000. The loop includes the last
  // frame, so the final row is at t = 20.00.
  const int frames = static_cast<int>(seconds * 50);
  for (int f = 0; f <= frames; ++f) {
    const float t = f * 0.02f;
    // A negative brakeAt means never brake. Once the time is reached, throttle is cut and the
    // brake is held full until the end.
    const bool braking = brakeAt >= 0 && t >= brakeAt;
    in.throttleInput = braking ? 0 : throttle;
    in.brakeInput = braking ? 1 : 0;
    in.steerInput = t >= steerAt ? steer : 0;
    // Every 25th frame is 25 * 0.02 = 0.5 s. The row is printed before Tick, so it shows the car
    // as the previous tick left it, not its response to the inputs just set.
    if (f % 25 == 0) {
      const dj::Vector3 p = car->transform().position() - start;
      const auto* rl = car->RearLeftWheelCollider.get();
      std::printf("%5.2f %7.1f %4d %3d %6.0f %6.2f %5.2f %4.2f %6.2f %5.1f %7.2f %7.2f  %d   %d   %d  %6.3f %6.3f\n", t,
                  car->speed, car->currentGear, car->direction, car->engineRPM, car->clutchInput, car->throttleInput,
                  car->brakeInput, car->steerInput, car->transform().eulerAngles().y, p.x, p.z, car->ABSAct, car->TCSAct,
                  car->ESPAct, rl ? rl->wheelSlipAmountForward : 0.0f, rl ? rl->wheelSlipAmountSideways : 0.0f);
    }
    engine.Tick(0.02);
  }
  return errors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vehicletool check | setup <template> | drive [options]\n");
    return 2;
  }
  // The asset root is set before any command creates an engine and loads from it.
  dj::Paths::SetAssets(DJ_SOURCE_ASSETS);
  dj::AudioLoaders::Register();
  CountErrors();
  const std::string command = argv[1];
  if (command == "check") return Check();
  if (command == "setup" && argc >= 3) return Setup(argv[2]);
  // Skips the program name and the command so that Drive sees only options.
  if (command == "drive") return Drive(argc - 2, argv + 2);
  std::fprintf(stderr, "vehicletool: unknown command '%s'\n", command.c_str());
  return 2;
}
