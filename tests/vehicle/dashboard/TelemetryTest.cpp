// The telemetry overlay: made by the scene manager when the settings ask for it, showing
// the player vehicle's figures, each wheel's row and the timings; toggled by its key or
// Toggle(); and the effect and dashboard components allocating nothing per frame once
// running (counted through the sanitizer's allocation hooks).
#include "../VehicleFixture.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"
#include "vehicle/effects/exhaust/ZVK_Exhaust.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/effects/skidmarks/ZVK_SkidmarksManager.h"
#include "vehicle/telemetry/ZVK_Telemetry.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                      void (*)(const volatile void*));
#define DJ_HAVE_ALLOC_HOOKS 1
#endif

namespace dj::test {

namespace {

#if DJ_HAVE_ALLOC_HOOKS
std::atomic<bool> gCount{false};
std::atomic<long> gAllocs{0};
void OnMalloc(const volatile void*, size_t) {
  if (gCount.load(std::memory_order_relaxed)) gAllocs.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}
const bool kHooked = [] { return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0; }();
#endif

}  // namespace

class Telemetry : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    ZVK_Settings::Instance()->useTelemetry = true;
  }
  void TearDown() override {
    ZVK_Settings::Instance()->useTelemetry = false;
    VehicleFixture::TearDown();
  }
  std::string Shown() {
    auto* t = FindObjectOfType<ZVK_Telemetry>();
    return t && t->label ? t->label->text : std::string("(no overlay)");
  }
};

TEST_F(Telemetry, SceneManagerMakesTheOverlayAndItShowsTheFigures) {
  ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
  auto* telemetry = FindObjectOfType<ZVK_Telemetry>();
  ASSERT_NE(telemetry, nullptr);
  ZVK_CarControllerV4* car = engine.FindWithTag("Player")->GetComponent<ZVK_CarControllerV4>();
  Input().throttleInput = 1;
  Seconds(3);
  const std::string text = Shown();
  char speed[32];
  std::snprintf(speed, sizeof speed, "Speed %6.1f km/h", car->speed);
  EXPECT_NE(text.find(speed), std::string::npos) << text;
  char gear[24];
  std::snprintf(gear, sizeof gear, "Gear %d", car->currentGear + 1);
  if (!car->changingGear) {
    EXPECT_NE(text.find(gear), std::string::npos) << text;
  }
  for (const char* row : {"FL ", "FR ", "RL ", "RR ", "Asphalt", "Clutch", "Load N", "Motor Nm", "Acting  ABS",
                          "Switch  ABS on", "physics"})
    EXPECT_NE(text.find(row), std::string::npos) << row << " missing in\n" << text;
  EXPECT_EQ(telemetry->physicsSteps, 1) << "one 0.02 s step per 0.02 s frame";
  EXPECT_GT(telemetry->frameMs, 0);
  // Rear wheels drive: their motor torque shows in their rows.
  EXPECT_GT(car->RearLeftWheelCollider->GetWheelCollider()->motorTorque, 0);

  telemetry->Toggle();
  EXPECT_FALSE(telemetry->panel->activeSelf());
  Frames(2);
  telemetry->Toggle();
  EXPECT_TRUE(telemetry->panel->activeSelf());
}

TEST_F(Telemetry, KeyTogglesAndNoVehicleIsSaid) {
  InputModule input{InputModule::Options{.pump = InputModule::Pump::External, .useSdl = false}};
  engine.AddModule(&input);
  SceneObject* m = engine.activeScene().CreateObject("ZVK_SceneManager");
  m->AddComponent<ZVK_SceneManager>();
  auto* telemetry = FindObjectOfType<ZVK_Telemetry>();
  ASSERT_NE(telemetry, nullptr);
  Frames(2);
  EXPECT_NE(Shown().find("No player vehicle"), std::string::npos) << Shown();
  InputInjector::Key("F3", true);
  Frames(1);
  InputInjector::Key("F3", false);
  Frames(1);
  EXPECT_FALSE(telemetry->visible);
  EXPECT_FALSE(telemetry->panel->activeSelf());
  engine.RemoveModule(&input);
}

TEST_F(Telemetry, EffectsDashboardAndOverlayAllocateNothingPerFrame) {
#if !DJ_HAVE_ALLOC_HOOKS
  GTEST_SKIP() << "allocations are counted through the sanitizer's hooks (sanitizer build)";
#else
  ASSERT_TRUE(kHooked);
  ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
  ZVK_CarControllerV4* car = engine.FindWithTag("Player")->GetComponent<ZVK_CarControllerV4>();
  // A lamp of each kind and an exhaust with flames, on top of whatever the car carries.
  for (auto type : {ZVK_Light::LightType::HeadLight, ZVK_Light::LightType::BrakeLight, ZVK_Light::LightType::Indicator}) {
    SceneObject* o = SceneObject::Create("Lamp", &car->transform());
    o->AddComponent<Light>();
    o->AddComponent<ZVK_Light>()->lightType = type;
  }
  SceneObject* pipe = SceneObject::Create("Pipe", &car->transform());
  pipe->AddComponent<ParticleSystem>();
  auto* exhaust = pipe->AddComponent<ZVK_Exhaust>();
  exhaust->flame = SceneObject::Create("Flame", &pipe->transform())->AddComponent<ParticleSystem>();
  car->lowBeamHeadLightsOn = true;
  car->indicatorsOn = ZVK_CarControllerV4::IndicatorsOn::All;
  car->automaticGear = false;  // no shift sequences while counting
  car->TCS = car->ESP = car->tractionHelper = car->steeringHelper = false;
  // Off the centre line (no marks within a metre of the world axes), wheels spinning in
  // a tight circle: skid marks every frame.
  car->Rigid()->SetPose({20, 0.05f, -2900}, Quaternion::identity());
  Input().throttleInput = 1;
  Input().steerInput = 1;
  Seconds(4);  // warm-up: sources, manager, ring and buffers made
  ASSERT_NE(ZVK_SkidmarksManager::Existing(), nullptr) << "speed " << car->speed;
  const int before = ZVK_SkidmarksManager::Existing()->skidmarks[0]->numMarks;
  gAllocs = 0;
  gCount = true;
  delete new std::vector<int>(64);  // the counter sees allocations
  gCount = false;
  ASSERT_GT(gAllocs.load(), 0);
  gAllocs = 0;
  gCount = true;
  Frames(100);
  gCount = false;
  EXPECT_GT(ZVK_SkidmarksManager::Existing()->skidmarks[0]->numMarks, before) << "marks were laid while counting";
  EXPECT_EQ(gAllocs.load(), 0);
#endif
}

}  // namespace dj::test
