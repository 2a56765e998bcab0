// The dashboard: labels and warning colours during a scripted drive on the test track,
// needle angles, the buttons (headlight cycle, indicators, engine, slow motion, gear
// lever), frozen copies of a vehicle that is not controllable, and the scene manager
// hiding the dashboard while no player vehicle can be driven.
#include "../VehicleFixture.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "vehicle/dashboard/ZVK_DashboardInputs.h"
#include "vehicle/dashboard/ZVK_UI_DashboardButton.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"

namespace dj::test {

namespace {
using DT = ZVK_UI_DashboardDisplay::DisplayType;
using BT = ZVK_UI_DashboardButton::ButtonType;
// The tests set figures on a car or in its input, let frames run or call the dashboard's update
// methods directly, and then read label texts, lamp colours and active flags. DashboardDrive uses
// the complete test track, while Dashboard puts the template on an empty canvas and leaves it to
// each test when to spawn a car. The order matters: a car must exist and frames must have run
// before the dashboard can show its figures. Colours are compared for equality, so these constants
// have to match the display's own values exactly.
constexpr Color kRed{1, 0, 0, 1}, kDarkRed{0.1f, 0, 0, 1}, kGreen{0, 1, 0, 1};
constexpr Color kOrange{1, 0.5f, 0, 1}, kDarkOrange{0.5f, 0.25f, 0, 1};

// Builds the expected label with the number above the unit. Rounding goes to the nearest whole
// number, so 99.6 gives "100" and not "99"; the display must round the same way for the texts to
// match.
std::string Speed(float kmh, const char* unit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld\n%s", std::lround(kmh), unit);
  return buf;
}
}  // namespace

/// The test track as the game loads it: its driving canvas carries the dashboard template.
class DashboardDrive : public VehicleFixture {
 protected:
  // The car and display are looked up after the scene has loaded, as they belong to it. The second
  // of running time lets the car come to rest, so a test starts from first gear and a speed of 0.
  void SetUp() override {
    VehicleFixture::SetUp();
    ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    car = engine.FindWithTag("Player")->GetComponent<ZVK_CarControllerV4>();
    display = FindObjectOfType<ZVK_UI_DashboardDisplay>();
    ASSERT_NE(display, nullptr) << "TestTrack's driving canvas has no dashboard";
    Seconds(1);
  }
  Text& Label(const Ref<Text>& t) { return *t.get(); }
  ZVK_CarControllerV4* car = nullptr;
  ZVK_UI_DashboardDisplay* display = nullptr;
};

TEST_F(DashboardDrive, LabelsAndWarningsFollowALaunch) {
  EXPECT_EQ(ZVK_SceneManager::Instance()->activePlayerCanvas.get(), display);
  EXPECT_EQ(Label(display->GearLabel).text, "1");
  EXPECT_EQ(Label(display->KMHLabel).text, "0\nKMH");
  Input().throttleInput = 1;
  std::set<std::string> gears;
  // These counts prove that the situations really occurred; without them the checks inside the
  // loop could pass on a drive that never shifted or reached high revs.
  int revWarnings = 0, neutralFrames = 0, lagFrames = 0;
  // Ticks singly instead of using Seconds, so that all 400 frames are checked and a label that
  // lags by one frame is caught.
  for (int i = 0; i < 8 * 50; ++i) {
    engine.Tick(kStep);
    ASSERT_EQ(Label(display->KMHLabel).text, Speed(car->speed, "KMH")) << "frame " << i;
    ASSERT_EQ(Label(display->RPMLabel).text, std::to_string(std::lround(car->engineRPM)));
    const std::string& gear = Label(display->GearLabel).text;
    gears.insert(gear);
    // A running shift is tested first, because the gear index may be valid while the label must
    // show N. Outside a shift the index counts from 0, so index 1 reads "2".
    if (car->changingGear) {
      ASSERT_EQ(gear, "N") << "every shift shows N";
      ++neutralFrames;
    } else if (gear == "N") {
      ++lagFrames;  // a shift ends after the frame's copy: N shows one frame longer
    } else {
      ASSERT_EQ(gear, std::to_string(car->currentGear + 1));
    }
    // The warning starts 500 below the maximum, that value included: with a maximum of 7000 it
    // would light from 6500.
    const bool rev = car->engineRPM >= car->maxEngineRPM - 500;
    ASSERT_EQ(display->rpmIndicator->color, rev ? kRed : kDarkRed) << car->engineRPM;
    revWarnings += rev;
  }
  EXPECT_TRUE(gears.count("1") && gears.count("2") && gears.count("N")) << gears.size();
  EXPECT_GT(neutralFrames, 0);
  // The index of the final gear equals the number of upshifts from first: ending in third gear,
  // index 2, allows two lag frames.
  EXPECT_LE(lagFrames, car->currentGear) << "at most one frame per shift";
  EXPECT_GT(revWarnings, 0) << "first gear runs up to the shift point";

  // Hard braking with the anti-lock brakes: the ABS lamp lights exactly while it acts.
  Input().throttleInput = 0;
  // Braking uses the speed gained in the launch above, so this part cannot be moved ahead of it.
  Input().brakeInput = 1;
  int absFrames = 0;
  for (int i = 0; i < 3 * 50; ++i) {
    engine.Tick(kStep);
    ASSERT_EQ(display->ABS->color, car->ABSAct ? display->color_On : display->color_Off);
    absFrames += car->ABSAct;
  }
  EXPECT_GT(absFrames, 0);
  // Parked with the handbrake and the low beams on.
  Input().brakeInput = 0;
  Input().handbrakeInput = 1;
  car->lowBeamHeadLightsOn = true;
  // The handbrake goes in through the input while the beams are set on the car itself; two frames
  // leave time for both to reach the lamps.
  Frames(2);
  EXPECT_EQ(display->Park->color, kRed);
  EXPECT_EQ(display->Headlights->color, kGreen);
  Input().handbrakeInput = 0;
  car->lowBeamHeadLightsOn = false;
  Frames(2);
  EXPECT_EQ(display->Park->color, display->color_Off);
  EXPECT_EQ(display->Headlights->color, display->color_Off);
}

TEST_F(DashboardDrive, FuelHeatAndIndicatorLamps) {
  auto* inputs = display->gameObject()->GetComponent<ZVK_DashboardInputs>();
  EXPECT_FALSE(inputs->fuelGauge->activeSelf()) << "the sample car burns no fuel";
  // Both features are switched on before the frame runs, because the gauges stay hidden for a car
  // without them. The values 9 and 104 lie on the warning side, 30 and 60 on the normal side; the
  // exact limits are not tested here.
  car->useFuelConsumption = car->useEngineHeat = true;
  car->fuelTank = 9;
  car->engineHeat = 104;
  Frames(1);
  EXPECT_TRUE(inputs->fuelGauge->activeSelf());
  EXPECT_TRUE(inputs->heatGauge->activeSelf());
  EXPECT_EQ(display->fuelIndicator->color, kRed);
  EXPECT_EQ(display->heatIndicator->color, kRed);
  car->fuelTank = 30;
  car->engineHeat = 60;
  Frames(1);
  EXPECT_EQ(display->fuelIndicator->color, kDarkRed);
  EXPECT_EQ(display->heatIndicator->color, kDarkRed);

  using I = ZVK_CarControllerV4::IndicatorsOn;
  struct Case {
    I mode;
    Color left, right;
  };
  for (const Case c : {Case{I::Off, kDarkOrange, kDarkOrange}, Case{I::Left, kOrange, kDarkOrange},
                       Case{I::Right, kDarkOrange, kOrange}, Case{I::All, kOrange, kOrange}}) {
    car->indicatorsOn = c.mode;
    for (int i = 0; i < 40; ++i) {  // across a blink period: the lamps do not blink
      Frames(1);
      ASSERT_EQ(display->leftIndicator->color, c.left) << static_cast<int>(c.mode);
      ASSERT_EQ(display->rightIndicator->color, c.right);
    }
  }
}

TEST_F(DashboardDrive, NotControllableFreezesTheCopiesButNotTheWarnings) {
  Input().throttleInput = 1;
  Seconds(2);
  // Kept as a copy, not a reference, so the later comparison is with the text of this moment.
  const std::string speed = Label(display->KMHLabel).text;
  car->SetCanControl(false);
  Seconds(1);
  EXPECT_EQ(Label(display->KMHLabel).text, speed);
  // These values are set after control was taken away, so a red lamp cannot come from the frozen
  // copies.
  car->useFuelConsumption = true;
  car->fuelTank = 2;
  Frames(1);
  EXPECT_EQ(display->fuelIndicator->color, kRed) << "read from the vehicle itself";
}

/// A dashboard made from the template on a bare canvas, with the sample car.
class Dashboard : public VehicleFixture {
 protected:
  // Ground is laid before a test spawns its car, and no car is made here, so tests can also check
  // the dashboard without one. The canvas must exist first, since the dashboard is created as its
  // child.
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    SceneObject* canvas = engine.activeScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* prefab = Templates::Get("UI/Dashboard");
    ASSERT_NE(prefab, nullptr) << Errors();
    dash = engine.Instantiate(*prefab, &canvas->transform());
    display = dash->GetComponent<ZVK_UI_DashboardDisplay>();
    inputs = dash->GetComponent<ZVK_DashboardInputs>();
    ASSERT_TRUE(display && inputs);
    EXPECT_EQ(Errors(), "") << "the template names every part it uses";
  }
  // Looks the button up by its object name in the template, spaces included. The result is null
  // when the object or its component is absent; buttons outside "Controller Buttons" are not
  // found.
  ZVK_UI_DashboardButton* ButtonOf(const char* name) {
    Transform* t = dash->transform().Find(std::string("Controller Buttons/") + name);
    return t ? t->gameObject()->GetComponent<ZVK_UI_DashboardButton>() : nullptr;
  }
  // The image and the plain button are added first, so the dashboard button finds them on its
  // object. The type is set only after the component has been added, so work that depends on the
  // type at creation must be repeated, as the gear lever test does.
  ZVK_UI_DashboardButton* NewButton(BT type) {
    SceneObject* o = SceneObject::Create("Button", &dash->transform());
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    auto* b = o->AddComponent<ZVK_UI_DashboardButton>();
    b->_buttonType = type;
    return b;
  }
  SceneObject* dash = nullptr;
  ZVK_UI_DashboardDisplay* display = nullptr;
  ZVK_DashboardInputs* inputs = nullptr;
};

TEST_F(Dashboard, NeedlesAndUnits) {
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr);
  Frames(2);
  car->useFuelConsumption = car->useEngineHeat = true;
  struct Case {
    float rpm, kmh, heat, fuelShare;
    ZVK_Settings::Units units;
    float rpmDeg, kmhDeg, heatDeg, fuelDeg;
    const char* label;
  };
  // In the first row 7000 rpm at 50 rpm per degree gives 140, and half of the 270 degree range
  // gives 135 for heat and fuel. In the second row 9500 rpm would be 190 degrees but stops at 180,
  // and 100 km/h becomes 62 mph.
  const Case cases[] = {
      {7000, 100, 55, 0.5f, ZVK_Settings::Units::KMH, 140, 100, 135, 135, "100\nKMH"},
      {9500, 100, 110, 1, ZVK_Settings::Units::MPH, 180, 62, 270, 270, "62\nMPH"},
      {0, 0, 0, 0, ZVK_Settings::Units::KMH, 0, 0, 0, 0, "0\nKMH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZVK_Settings::Instance()->units = c.units;
    car->engineRPM = c.rpm;
    car->speed = c.kmh;
    car->engineHeat = c.heat;
    car->fuelTank = car->fuelTankCapacity * c.fuelShare;
    // The two methods are called directly instead of running a frame, which would let the
    // simulation change the speed and revs just set. The needles' copies are refreshed first, then
    // the labels.
    inputs->Update();
    display->LateUpdate();
    EXPECT_NEAR(inputs->RPMNeedleRotation, c.rpmDeg, 1e-3f);
    EXPECT_NEAR(inputs->KMHNeedleRotation, c.kmhDeg, 1e-3f);
    EXPECT_NEAR(inputs->heatNeedleRotation, c.heatDeg, 1e-3f);
    EXPECT_NEAR(inputs->fuelNeedleRotation, c.fuelDeg, 1e-3f);
    // The needle turns clockwise by its angle.
    const Vector3 tip = inputs->RPMNeedle->transform().localRotation() * Vector3::up();
    // Comparing the turned up vector avoids the ambiguity of angles that differ by a full turn:
    // 140 degrees clockwise puts the tip at about (0.643, -0.766).
    const Vector3 want = Quaternion::Euler({0, 0, -c.rpmDeg}) * Vector3::up();
    EXPECT_NEAR(tip.x, want.x, 1e-3f);
    EXPECT_NEAR(tip.y, want.y, 1e-3f);
    EXPECT_EQ(display->KMHLabel->text, c.label);
  }
  // The settings object is shared, so the unit is put back for tests that expect KMH.
  ZVK_Settings::Instance()->units = ZVK_Settings::Units::KMH;
}

TEST_F(Dashboard, ButtonsActOnThePlayerVehicle) {
  ZVK_UI_DashboardButton* lights = ButtonOf("Lights");
  ASSERT_NE(lights, nullptr);
  lights->OnClicked();  // without a vehicle: nothing, no crash
  ZVK_CarControllerV4* car = SpawnCar();
  Frames(2);
  ASSERT_EQ(ZVK_SceneManager::Instance()->activePlayerVehicle.get(), car);

  // Headlights: off → low → low + high → off, the ring white while any beam is on.
  struct Beam {
    bool low, high;
  };
  // Each press starts from the state the previous one left, so the order of these rows is part of
  // the test.
  const Beam cycle[] = {{true, false}, {true, true}, {false, false}};
  for (const Beam& b : cycle) {
    // Goes through the button's own click event, which also proves that the handler is attached;
    // later presses call the handler directly.
    lights->button->onClick.Invoke();
    EXPECT_EQ(car->lowBeamHeadLightsOn, b.low);
    EXPECT_EQ(car->highBeamHeadLightsOn, b.high);
    EXPECT_EQ(lights->button->image()->color, (b.low || b.high) ? Color(1, 1, 1, 1) : Color(0.25f, 0.25f, 0.25f, 1));
  }
  // The cycle never reaches high beam alone, so this state is set by hand.
  car->lowBeamHeadLightsOn = false;
  car->highBeamHeadLightsOn = true;
  lights->OnClicked();
  EXPECT_FALSE(car->highBeamHeadLightsOn) << "from high beam alone: both off";

  using I = ZVK_CarControllerV4::IndicatorsOn;
  ButtonOf("Left Indicator")->OnClicked();
  EXPECT_EQ(car->indicatorsOn, I::Left);
  // Pressing the other side replaces the active indicator; pressing the same side again switches
  // it off.
  ButtonOf("Right Indicator")->OnClicked();
  EXPECT_EQ(car->indicatorsOn, I::Right);
  ButtonOf("Right Indicator")->OnClicked();
  EXPECT_EQ(car->indicatorsOn, I::Off);
  ButtonOf("Hazard")->OnClicked();
  EXPECT_EQ(car->indicatorsOn, I::All);
  ButtonOf("Hazard")->OnClicked();
  EXPECT_EQ(car->indicatorsOn, I::Off);

  ButtonOf("Engine")->OnClicked();
  EXPECT_FALSE(car->engineRunning);
  ButtonOf("Engine")->OnClicked();
  // Stopping is immediate, but starting takes time, so the check has to wait.
  Seconds(1.2f);
  EXPECT_TRUE(car->engineRunning) << "restarted after the start sequence";

  ZVK_UI_DashboardButton* abs = NewButton(BT::ABS);
  car->ABS = true;
  abs->OnClicked();
  EXPECT_FALSE(car->ABS);
  EXPECT_EQ(abs->button->image()->color, Color(0.25f, 0.25f, 0.25f, 1));

  ZVK_UI_DashboardButton* slow = NewButton(BT::SlowMo);
  slow->OnClicked();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  // The time scale is global: without the second press the frames that follow would run at a fifth
  // of normal speed.
  slow->OnClicked();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  ZVK_UI_DashboardButton* customise = NewButton(BT::CustomizeOn);
  // The customise button changes the display registered with the scene manager, so the display is
  // registered by hand here.
  ZVK_SceneManager::Instance()->activePlayerCanvas = display;
  customise->OnClicked();
  EXPECT_EQ(display->displayType, DT::Customization);
  Frames(1);
  EXPECT_FALSE(display->gauges->activeSelf());
  EXPECT_TRUE(display->customizationMenu->activeSelf());
  // This button belongs to the menu and not to "Controller Buttons", so it is looked up by its
  // full path.
  dash->transform().Find("Customization Menu/Done")->gameObject()->GetComponent<ZVK_UI_DashboardButton>()->OnClicked();
  EXPECT_EQ(display->displayType, DT::Full);
}

TEST_F(Dashboard, GearLeverHoldsNeutralAndShiftsToReverse) {
  ZVK_CarControllerV4* car = SpawnCar();
  Frames(2);
  SceneObject* o = SceneObject::Create("Gear Lever", &dash->transform());
  o->AddComponent<RectTransform>();
  o->AddComponent<Image>();
  o->AddComponent<Button>();
  SceneObject* track = SceneObject::Create("Track", &o->transform());
  track->AddComponent<RectTransform>();
  // The scrollbar sits on a child of the button's object, where the gear button looks for its
  // lever.
  auto* lever = track->AddComponent<Scrollbar>();
  auto* gear = o->AddComponent<ZVK_UI_DashboardButton>();
  gear->_buttonType = BT::Gear;
  gear->Awake();  // the type was set after creation: find the lever again
  ASSERT_EQ(gear->gearSlider.get(), lever);

  // Setting the value notifies the gear button at once, so neutral can be checked without running
  // a frame.
  lever->SetValue(0.4f);  // middle
  EXPECT_TRUE(car->NGear);
  EXPECT_TRUE(car->semiAutomaticGear);
  EXPECT_FALSE(car->changingGear) << "neutral is held without a shift";
  lever->SetValue(1);  // the end: reverse
  EXPECT_FALSE(car->NGear);
  // Reverse is engaged only once the shift delay has passed; the extra 0.1 s is a margin.
  Seconds(car->gearShiftingDelay + 0.1f);
  EXPECT_EQ(car->direction, -1);
  lever->SetValue(0.9f);  // still the reverse position: nothing happens
  EXPECT_EQ(gear->gearDirection, 2);
}

TEST_F(Dashboard, HiddenWhileNoPlayerVehicleCanBeDriven) {
  SceneObject* m = engine.activeScene().CreateObject("ZVK_SceneManager");
  auto* manager = m->AddComponent<ZVK_SceneManager>();
  manager->disableUIWhenNoPlayerVehicle = true;
  // The manager has to find the existing display as it is added, before any frame has run.
  ASSERT_EQ(manager->activePlayerCanvas.get(), display);
  Frames(2);
  EXPECT_EQ(display->displayType, DT::Off);
  EXPECT_FALSE(display->gauges->activeSelf());
  EXPECT_FALSE(display->controllerButtons->activeSelf());

  ZVK_CarControllerV4* car = SpawnCar();
  Frames(3);
  EXPECT_EQ(display->displayType, DT::Full);
  EXPECT_TRUE(display->gauges->activeSelf());
  EXPECT_TRUE(display->controllerButtons->activeSelf());

  // Each row is a way to make the car undriveable and back, chosen by the flag. The lambdas
  // capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*apply)(ZVK_CarControllerV4&, bool off);
  };
  const Case cases[] = {
      {"not controllable", [](ZVK_CarControllerV4& c, bool off) { c.canControl = !off; }},
      {"controller disabled", [](ZVK_CarControllerV4& c, bool off) { c.SetEnabled(!off); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply(*car, true);
    Frames(2);
    EXPECT_EQ(display->displayType, DT::Off);
    c.apply(*car, false);
    Frames(3);
    EXPECT_EQ(display->displayType, DT::Full);
  }
  display->displayType = DT::Customization;
  Frames(2);
  EXPECT_EQ(display->displayType, DT::Customization) << "the customiser keeps its view";
  // With the car gone even the customiser view gives way, unlike in the step before, where the car
  // could still be driven.
  Engine::Get().Destroy(car->gameObject());
  Frames(2);
  EXPECT_EQ(display->displayType, DT::Off);
}

}  // namespace dj::test
