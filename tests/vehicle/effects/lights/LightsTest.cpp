// Vehicle lamps: each lamp type following the controller's switches, pedals and gear,
// indicator sides and timing with the shared click, the intensity fade, breakage and the
// emission driver of a lamp's lens.
#include "../../VehicleFixture.h"

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/effects/lights/ZVK_Light.h"

namespace dj::test {

namespace {
using LT = ZVK_Light::LightType;
using IO = ZVK_CarControllerV4::IndicatorsOn;
constexpr float kFull = 2;  // every test lamp's own intensity
}  // namespace

class Lights : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the car
    // without checking it again.
    ASSERT_NE(car, nullptr) << Errors();
    // No frame yet: lamps a test adds now are in the vehicle's light list, which the
    // lamps' park and high-beam scan reads at their start.
  }

  /// A lamp of `type` on the car at `local` (its own light at intensity kFull).
  ZVK_Light* AddLamp(LT type, Vector3 local = {0, 0.7f, -2}) {
    // The lamp is a child of the car, so `local` is in the car's space: x runs across the car and
    // decides an indicator's side.
    SceneObject* o = SceneObject::Create("Test Lamp", &car->transform());
    o->transform().SetLocalPosition(local);
    // The Light goes on before the lamp component, so it already exists with its intensity
    // whenever the lamp first looks for it.
    auto* light = o->AddComponent<Light>();
    light->type = Light::Type::Spot;
    light->intensity = kFull;
    auto* lamp = o->AddComponent<ZVK_Light>();
    // The type is set after AddComponent returns, so anything the lamp does inside that call still
    // sees its default type. It must be in place before the next frame runs.
    lamp->lightType = type;
    return lamp;
  }
  static float Intensity(ZVK_Light* lamp) { return lamp->_light->intensity; }

  ZVK_CarControllerV4* car = nullptr;
};

TEST_F(Lights, EachTypeFollowsTheVehicle) {
  struct Case {
    const char* what;
    LT type;
    void (*drive)(ZVK_CarControllerV4&, ZVK_Inputs&);
    float expected;  // fraction of full intensity after the lamp settles
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in `drive`.
  // Everything they change has to come in through the two parameters.
  const Case cases[] = {
      {"head lamp, lights off", LT::HeadLight, [](ZVK_CarControllerV4&, ZVK_Inputs&) {}, 0},
      {"head lamp, low beam", LT::HeadLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.lowBeamHeadLightsOn = true; }, 1},
      {"head lamp, high beam only", LT::HeadLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.highBeamHeadLightsOn = true; }, 1},
      {"brake lamp, braking", LT::BrakeLight, [](ZVK_CarControllerV4&, ZVK_Inputs& in) { in.brakeInput = 0.5f; }, 1},
      {"brake lamp as tail lamp", LT::BrakeLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.lowBeamHeadLightsOn = true; }, 0.25f},
      {"brake lamp, dark", LT::BrakeLight, [](ZVK_CarControllerV4&, ZVK_Inputs&) {}, 0},
      {"reverse lamp forwards", LT::ReverseLight, [](ZVK_CarControllerV4&, ZVK_Inputs& in) { in.throttleInput = 0.05f; }, 0},
      // Braking at standstill engages reverse after the shift delay (the car then backs away).
      {"reverse lamp in reverse", LT::ReverseLight, [](ZVK_CarControllerV4&, ZVK_Inputs& in) { in.brakeInput = 1; }, 1},
      {"park lamp with low beam", LT::ParkLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.lowBeamHeadLightsOn = true; }, 1},
      {"high beam lamp, low beam only", LT::HighBeamHeadLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.lowBeamHeadLightsOn = true; }, 0},
      {"high beam lamp", LT::HighBeamHeadLight, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.highBeamHeadLightsOn = true; }, 1},
      {"interior lamp", LT::Interior, [](ZVK_CarControllerV4& c, ZVK_Inputs&) { c.interiorLightsOn = true; }, 1},
  };
  // All cases share one car, so each pass first clears the switches and inputs and gives the car
  // time to shift out of the reverse gear a previous case may have engaged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = car->interiorLightsOn = false;
    Input() = ZVK_Inputs{};
    Seconds(1);  // back to forwards and dark
    ZVK_Light* lamp = AddLamp(c.type);
    c.drive(*car, Input());
    Seconds(1.5f);  // the reverse shift takes its delay; fades settle
    // The tolerance is absolute. The tail lamp case expects 0.25 × 2 = 0.5 and accepts 0.48 to
    // 0.52. The direction is printed because the reverse lamp depends on the gear having changed
    // in time.
    EXPECT_NEAR(Intensity(lamp), c.expected * kFull, 0.02f) << "direction " << car->direction;
    // The lamp has to be gone before the next case, because lamps influence each other: a park
    // lamp left on the car would keep a later brake lamp from doubling as tail lamp.
    Engine::Get().Destroy(lamp->gameObject());
    Frames(1);
  }
}

TEST_F(Lights, HeadLampBeamShapeAndSeparateHighBeams) {
  // This is the car's one added lamp, so with no separate high beam lamp the head lamp serves both
  // beams: long and narrow for high, short and wide for low.
  ZVK_Light* head = AddLamp(LT::HeadLight, {0.6f, 0.7f, 2});
  car->highBeamHeadLightsOn = true;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(head->_light->range, 100);
  EXPECT_FLOAT_EQ(head->_light->spotAngle, 45);
  car->highBeamHeadLightsOn = false;
  car->lowBeamHeadLightsOn = true;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(head->_light->range, 50);
  EXPECT_FLOAT_EQ(head->_light->spotAngle, 90);

}

TEST_F(Lights, SeparateHighBeamsLeaveTheHeadLampTheLowBeam) {
  // Made before the first frame, so each lamp's scan of the vehicle sees the others.
  ZVK_Light* high = AddLamp(LT::HighBeamHeadLight, {0.4f, 0.7f, 2});
  ZVK_Light* head = AddLamp(LT::HeadLight, {-0.6f, 0.7f, 2});
  Frames(1);
  EXPECT_TRUE(head->highBeamLightFound);
  car->highBeamHeadLightsOn = true;
  Seconds(0.5f);
  // With a high beam lamp on the car the head lamp ignores the high beam switch. Alone on the car,
  // the same switch would light it fully, as in the table of EachTypeFollowsTheVehicle.
  EXPECT_EQ(Intensity(head), 0);
  EXPECT_NEAR(Intensity(high), kFull, 0.01f);
  EXPECT_FLOAT_EQ(high->_light->range, 200);
  car->lowBeamHeadLightsOn = true;
  Seconds(0.5f);
  EXPECT_NEAR(Intensity(head), kFull, 0.01f);
  // The high beam switch is still on here, yet the head lamp keeps the low beam range of 50
  // instead of going to 100.
  EXPECT_FLOAT_EQ(head->_light->range, 50);
}

TEST_F(Lights, BrakeLampIsNoTailLampWhenTheCarHasParkLamps) {
  // Both lamps are added with no frame in between, so the brake lamp's scan can find the park lamp
  // although that one is created second.
  ZVK_Light* brake = AddLamp(LT::BrakeLight);
  ZVK_Light* park = AddLamp(LT::ParkLight, {0.5f, 0.7f, -2});
  car->lowBeamHeadLightsOn = true;
  Seconds(1);
  EXPECT_TRUE(brake->parkLightFound);
  // Without a park lamp the low beam would hold the brake lamp at a quarter, 0.5. Here it has to
  // be exactly dark.
  EXPECT_EQ(Intensity(brake), 0);
  EXPECT_NEAR(Intensity(park), kFull, 0.01f);
  Input().brakeInput = 0.5f;
  Seconds(0.5f);
  EXPECT_NEAR(Intensity(brake), kFull, 0.01f);
}

TEST_F(Lights, IntensityFadesInAndSwitchesOffAtOnce) {
  ZVK_Light* head = AddLamp(LT::HeadLight);
  // The inertia is set low on purpose: each 0.02 s frame then covers 40% of the remaining
  // distance, so the fade can be checked step by step.
  head->inertia = 1;
  Frames(2);
  ASSERT_EQ(Intensity(head), 0);
  car->lowBeamHeadLightsOn = true;
  Frames(1);
  // lerp(0, 2, 0.02 s × 1 × 20) = 0.8
  EXPECT_NEAR(Intensity(head), 0.8f, 1e-4f);
  Frames(1);
  // The second frame covers 40% of the 1.2 still missing, giving 0.8 + 0.48 = 1.28.
  EXPECT_NEAR(Intensity(head), 0.8f + (2 - 0.8f) * 0.4f, 1e-4f);
  car->lowBeamHeadLightsOn = false;
  Frames(1);
  // A fade at the same rate would leave 1.28 × 0.6 = 0.768 after this frame, so an exact zero
  // shows that switching off skips the fade.
  EXPECT_EQ(Intensity(head), 0) << "a target below 0.05 is off at once";
}

TEST_F(Lights, IndicatorSidesFollowTheLampPosition) {
  struct Case {
    IO mode;
    float x;  // lamp position across the car, m
    bool lit;
  };
  // A lamp on the centre line, x = 0, belongs to both sides and blinks with either.
  const Case cases[] = {
      {IO::Right, 0.8f, true},  {IO::Right, 0, true},    {IO::Right, -0.8f, false},
      {IO::Left, -0.8f, true},  {IO::Left, 0, true},     {IO::Left, 0.8f, false},
      {IO::All, -0.8f, true},   {IO::All, 0.8f, true},   {IO::Off, 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " x " << c.x);
    ZVK_Light* lamp = AddLamp(LT::Indicator, {c.x, 0.7f, 2});
    // The mode of the previous case is still set at this point. Two frames of Off restart the
    // shared blink timer, so that the 0.2 s below are counted from the beginning of a lit half.
    car->indicatorsOn = IO::Off;
    Frames(2);
    car->indicatorsOn = c.mode;
    Seconds(0.2f);  // inside the lit half of the period
    // The threshold is half of kFull, so a lamp that is still fading in already counts as lit.
    EXPECT_EQ(Intensity(lamp) > 1.0f, c.lit) << Intensity(lamp);
    Engine::Get().Destroy(lamp->gameObject());
    Frames(1);
  }
}

TEST_F(Lights, IndicatorBlinksOnceASecondHalfOnWithOneClick) {
  ZVK_Light* lamp = AddLamp(LT::Indicator, {0.8f, 0.7f, 2});
  lamp->inertia = 100;  // step straight to the target so the edges are sharp
  car->indicatorsOn = IO::Off;
  Frames(2);
  ASSERT_NE(lamp->indicatorSound.get(), nullptr);
  EXPECT_EQ(lamp->indicatorSound->gameObject()->name(), "Indicator Sound AudioSource");
  car->indicatorsOn = IO::Right;
  std::vector<float> onsets, offsets;
  int clicks = 0;
  bool wasLit = false, wasClicking = false;
  // Each frame is 0.02 s, so 150 of them cover three periods of one second. That yields at least
  // three onsets and two complete flashes, which the size checks below demand before the vectors
  // are indexed.
  for (int frame = 0; frame < 150; ++frame) {  // 3 s
    Frames(1);
    const float t = (frame + 1) * kStep;
    const bool lit = Intensity(lamp) > 0;
    if (lit && !wasLit) onsets.push_back(t);
    if (!lit && wasLit) offsets.push_back(t);
    const bool clicking = lamp->indicatorSound->isPlaying();
    // A click is counted when the source goes from silent to playing. This works as long as the
    // sound ends before the next flash; otherwise two clicks would merge into one.
    if (clicking && !wasClicking) ++clicks;
    wasLit = lit;
    wasClicking = clicking;
  }
  ASSERT_GE(onsets.size(), 3u);
  ASSERT_GE(offsets.size(), 2u);
  // The tolerance of 0.05 s is two and a half frames, since edges are seen at frame ends and can't
  // be placed more finely than one step.
  EXPECT_NEAR(onsets[1] - onsets[0], 1.0f, 0.05f);
  EXPECT_NEAR(onsets[2] - onsets[1], 1.0f, 0.05f);
  EXPECT_NEAR(offsets[0] - onsets[0], 0.5f, 0.05f);
  EXPECT_EQ(clicks, static_cast<int>(onsets.size())) << "one click per flash";
  // Switching off darkens the lamp and resets the shared timer.
  car->indicatorsOn = IO::Off;
  Frames(2);
  EXPECT_EQ(Intensity(lamp), 0);
  // The timer may have advanced again since its reset, so the check allows less than two steps,
  // 0.04 s, instead of demanding zero.
  EXPECT_LT(car->indicatorTimer, 2 * kStep);
}

TEST_F(Lights, BreaksUnderDamageUntilRepaired) {
  ZVK_Light* head = AddLamp(LT::HeadLight);
  car->lowBeamHeadLightsOn = true;
  Seconds(0.5f);
  // The hit of 3.3 takes 66 off the initial strength of 100, which is 20 per unit, and the 34 left
  // is low enough to break the lamp.
  head->OnCollision(3.3f);
  EXPECT_NEAR(head->strength, 34, 1e-3f);
  EXPECT_TRUE(head->broken);
  // The collision changes the lamp's state at once, but the light is checked after a frame, when
  // the lamp has had the chance to update it.
  Frames(1);
  EXPECT_EQ(Intensity(head), 0);
  head->OnCollision(10);
  EXPECT_NEAR(head->strength, 34, 1e-3f) << "a broken lamp takes no more damage";
  head->OnRepair();
  EXPECT_FALSE(head->broken);
  EXPECT_EQ(head->strength, 100);
  // The low beam switch has stayed on throughout, so the repaired lamp comes back by itself.
  Seconds(0.5f);
  EXPECT_NEAR(Intensity(head), kFull, 0.01f);

  ZVK_Light* sturdy = AddLamp(LT::HeadLight);
  sturdy->isBreakable = false;
  // At the rate seen above this hit would cost 200, twice the full strength, so an unchanged 100
  // shows that the damage is skipped entirely.
  sturdy->OnCollision(10);
  EXPECT_EQ(sturdy->strength, 100);
  EXPECT_FALSE(sturdy->broken);
}

TEST_F(Lights, LensGlowsWithItsLightAndAMissingRendererIsReportedOnce) {
  ZVK_Light* brake = AddLamp(LT::BrakeLight);
  // No frame has run yet, so the lamp must have bound its light by the time AddLamp returns.
  brake->_light->color = {1, 0.1f, 0.05f, 1};
  auto* lens = brake->gameObject()->AddComponent<MeshRenderer>();
  lens->SetSharedMaterial(Resources::Load<Material>("generated/materials/Neon?color=FF2010"));
  ZVK_Emission drive;
  drive.lightRenderer = lens;
  drive.noTexture = true;
  // The vector stores a copy, so the material has to be read from `brake->emission[0]` below;
  // `drive` itself does not change.
  brake->emission.push_back(drive);
  brake->useEmissionTexture = true;
  brake->inertia = 100;
  Input().brakeInput = 1;
  Frames(3);
  Material* mat = brake->emission[0].material.get();
  ASSERT_NE(mat, nullptr);
  EXPECT_TRUE(mat->IsKeywordEnabled("_EMISSION"));
  const Color glow = mat->GetColor("_EmissionColor");
  // The glow is the light's colour times its current intensity: red 1 × 2 = 2 and green 0.1 × 2 =
  // 0.2.
  EXPECT_NEAR(glow.r, 1 * kFull, 0.02f);
  EXPECT_NEAR(glow.g, 0.1f * kFull, 0.02f);
  Input().brakeInput = 0;
  Frames(3);
  EXPECT_EQ(mat->GetColor("_EmissionColor"), (Color{0, 0, 0, 0})) << "dark lamp, dark lens";

  ZVK_Light* bare = AddLamp(LT::HeadLight);
  bare->emission.push_back(ZVK_Emission{});
  bare->useEmissionTexture = true;
  // Clearing here limits the count to what the following five frames log. A report made on every
  // frame would give 5 instead of 1.
  log.Clear();
  Frames(5);
  int reports = 0;
  for (auto& l : log.lines())
    if (l.message.find("No renderer assigned for emission!") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

}  // namespace dj::test
