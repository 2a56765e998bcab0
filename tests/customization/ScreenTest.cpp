// The customiser screen: category buttons, colour and upgrade buttons, sliders, colour
// pickers and the showroom camera.
#include "CustomizationFixture.h"

#include "customization/api/ZVK_CustomizationManager.h"
#include "customization/ui/ZVK_ShowroomCamera.h"
#include "customization/ui/ZVK_UI_Canvas_Customizer.h"
#include "customization/ui/ZVK_UI_CustomizerButtons.h"
#include "customization/ui/ZVK_UI_CustomizerSliders.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj::test {
namespace {

// Works the customiser's controls as a player would, with clicks, slider moves and drags, and
// checks what reaches the car, its stored loadout and the text on screen. A typical test registers
// a car through Player, runs a frame or two so the components start, then acts on one control.
// Objects that read their fields on waking are built inactive and switched on once wired. The
// camera test stands apart and needs no vehicle.
class ScreenTest : public CustomizationTest {
 protected:
  // The dark tint is a known starting colour, so the category test can tell a recoloured button
  // from one left alone.
  Button* NewButton(const std::string& name) {
    SceneObject* o = Create(name);
    o->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.3f, 1);
    return o->AddComponent<Button>();
  }
  // Makes the car the active player vehicle, which is where the screen's controls look for it.
  // With allManagers false the car has no upgrade manager, and the tests of missing managers
  // depend on that.
  ZVK_CarControllerV4* Player(bool allManagers = true) {
    ZVK_CarControllerV4* car = Car("TestCar", ZVK_Customizer::InitializeMethod::Start, allManagers);
    ZVK_SceneManager::Instance()->activePlayerVehicle = car;
    return car;
  }
  Slider* NewSlider(float min, float max) {
    auto* s = Create("Slider")->AddComponent<Slider>();
    s->minValue = min;
    s->maxValue = max;
    return s;
  }
};

TEST_F(ScreenTest, CategoryButtonsFollowTheManagersTheVehicleCarries) {
  ZVK_SceneManager::Instance();
  SceneObject* canvasObject = Create("Canvas");
  canvasObject->SetActive(false);  // its fields are in place before it wakes, as from a scene file
  auto* canvas = canvasObject->AddComponent<ZVK_UI_Canvas_Customizer>();
  Ref<Button>* all[] = {&canvas->bodyPaintButton, &canvas->rimButton,      &canvas->customizationButton,
                        &canvas->upgradeButton,   &canvas->spoilersButton, &canvas->sirensButton,
                        &canvas->decalsButton,    &canvas->neonsButton};
  for (Ref<Button>* b : all) *b = NewButton("Button");
  canvasObject->SetActive(true);
  Frames(1);
  for (Ref<Button>* b : all) EXPECT_FALSE((*b)->interactable) << "no player vehicle";
  Player(false);  // a paint manager only
  Frames(1);
  EXPECT_TRUE(canvas->bodyPaintButton->interactable);
  // Compares the addresses of the canvas fields, so the paint button is skipped and the other
  // seven are checked.
  for (Ref<Button>* b : all)
    if (b != &canvas->bodyPaintButton) {
      EXPECT_FALSE((*b)->interactable);
    }

  // The button passed in turns green, while the neon button must keep the tint NewButton gave it.
  canvas->CheckButtonColors(canvas->rimButton.get());
  EXPECT_EQ(canvas->rimButton->image()->color, Color(0, 1, 0, 1));
  EXPECT_EQ(canvas->neonsButton->image()->color, Color(0.2f, 0.2f, 0.3f, 1));
  SceneObject* paints = Create("Paint Panel");
  SceneObject* wheels = Create("Wheel Panel");
  canvas->colorClass = paints;
  canvas->wheelClass = wheels;
  canvas->ChooseClass(wheels);
  EXPECT_FALSE(paints->activeSelf());
  EXPECT_TRUE(wheels->activeSelf());
}

TEST_F(ScreenTest, ColourButtonsSendTheirPaintThroughTheWrapper) {
  Player();
  ZVK_CustomizationManager::Instance();
  auto* button = Create("Orange")->AddComponent<ZVK_UI_Color>();
  Frames(2);
  // Orange carries an alpha of 1.5, which must arrive without being clamped to 1. The last case
  // casts a raw 12 to the enum and expects all four channels to be zero; as it runs after cyan,
  // that zero cannot be left over from the start.
  const struct {
    ZVK_UI_Color::PickedColor picked;
    Color sent;
  } cases[] = {{ZVK_UI_Color::PickedColor::Orange, {1, 0.5f, 0, 1.5f}},
               {ZVK_UI_Color::PickedColor::Pink, {1, 0, 0.5f, 1}},
               {ZVK_UI_Color::PickedColor::Cyan, {0, 1, 1, 1}},
               {static_cast<ZVK_UI_Color::PickedColor>(12), {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    button->_pickedColor = c.picked;
    button->OnClick();
    // The paint manager shows that the click was applied, and the stored record shows that it was
    // also saved.
    EXPECT_EQ(customizer->PaintManager()->color, c.sent);
    EXPECT_EQ(Stored("TestCar").paint, c.sent);
  }
}

TEST_F(ScreenTest, ButtonsWithoutTheirTargetsSayWhatIsMissing) {
  auto* color = Create("Red")->AddComponent<ZVK_UI_Color>();
  auto* upgrade = Create("Engine")->AddComponent<ZVK_UI_Upgrade>();
  upgrade->levelText = Create("Level")->AddComponent<Text>();
  // The order of the clicks matters, as each one meets a different gap: first no customisation
  // manager, then no player vehicle, then a vehicle without an upgrade manager.
  ZVK_SceneManager::Instance();
  color->OnClick();
  EXPECT_TRUE(log.Contains("there is no ''ZVK_CustomizationManager'' in your scene yet."));
  upgrade->OnClick();
  EXPECT_TRUE(log.Has(Log::Level::Error, "There are no any player controller vehicle in the scene yet."));
  Player(false);
  Frames(1);
  upgrade->OnClick();
  EXPECT_TRUE(log.Contains("upgrade manager couldn't found on this vehicle."));
  // With no manager to ask for a level, the label falls back to a dash.
  EXPECT_EQ(upgrade->levelText->text, "-");
}

TEST_F(ScreenTest, UpgradeButtonStopsAtFiveAndShowsTheLevel) {
  ZVK_CarControllerV4* car = Player();
  auto* upgrade = Create("Brake")->AddComponent<ZVK_UI_Upgrade>();
  upgrade->upgradeClass = ZVK_UI_Upgrade::UpgradeClass::Brake;
  upgrade->levelText = Create("Level")->AddComponent<Text>();
  Frames(2);
  upgrade->OnClick();
  EXPECT_EQ(upgrade->levelText->text, "1");
  for (int i = 0; i < 4; ++i) upgrade->OnClick();
  EXPECT_EQ(upgrade->levelText->text, "5");
  // Taken at level five, so the sixth click can be shown to change neither the label nor the
  // torque.
  const float atFive = car->brakeTorque;
  upgrade->OnClick();
  EXPECT_EQ(upgrade->levelText->text, "5");
  EXPECT_FLOAT_EQ(car->brakeTorque, atFive);
  // The car's own brake torque is 2000 and level five multiplies it by 1.2, which gives 2400.
  EXPECT_FLOAT_EQ(atFive, 2400);
}

TEST_F(ScreenTest, SettingsSliderShowsTheLoadoutAndSavesOnEveryChange) {
  ZVK_Customizer_Loadout l;
  l.customizationData.initialized = true;
  l.customizationData.suspensionSpringForceFront = 48000;
  // Saved before the car is created, because the car loads its loadout as it starts; the slider
  // then has 48000 to show.
  Prefs::SetString("TestCar", JsonRecord::ToJson(l));
  ZVK_CarControllerV4* car = Player();
  Frames(2);
  WheelCollider* fl = car->FrontLeftWheelCollider->GetWheelCollider();
  Slider* slider = NewSlider(20000, 90000);
  // The reader picks up the stored value when it is switched on, so its class and text field must
  // be set first.
  slider->gameObject()->SetActive(false);
  auto* reader = slider->gameObject()->AddComponent<ZVK_UI_CustomizationSlider>();
  reader->customizationClass = ZVK_UI_CustomizationSlider::CustomizationClass::SuspensionSprings_Front;
  reader->sliderValue = Create("Value")->AddComponent<Text>();
  // Connected before the panel opens. If showing the value raised the change event, OnSlider would
  // run and the check for 30000 below would fail.
  slider->onValueChanged.AddListener([reader](float) { reader->OnSlider(); });
  fl->suspensionSpring.spring = 30000;  // so showing the value cannot pass for applying it
  slider->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(slider->value, 48000);
  EXPECT_EQ(reader->sliderValue->text, "48000");
  EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, 30000) << "opening the panel applies nothing";
  // Two moves show that a later change is applied and saved as well as the first.
  for (float v : {50000.f, 61000.f}) {
    slider->SetValue(v);
    EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, v);
    EXPECT_FLOAT_EQ(Stored("TestCar").customizationData.suspensionSpringForceFront, v);
  }
  EXPECT_EQ(reader->sliderValue->text, "61000");
}

TEST_F(ScreenTest, ColourPickerSendsOnlyWhenItsSlidersMove) {
  Player();
  Frames(2);
  SceneObject* o = Create("Headlight Picker");
  o->SetActive(false);
  auto* picker = o->AddComponent<ZVK_ColorPickerBySliders>();
  picker->colorType = ZVK_ColorPickerBySliders::ColorType::Headlights;
  picker->redSlider = NewSlider(0, 1);
  picker->greenSlider = NewSlider(0, 1);
  picker->blueSlider = NewSlider(0, 1);
  o->SetActive(true);
  Frames(1);
  // Deleted after the picker has woken and run a frame, so a key found after the next three frames
  // must have been written while the sliders stood still.
  Prefs::DeleteKey("TestCar");
  Frames(3);
  EXPECT_FALSE(Prefs::HasKey("TestCar")) << "still sliders send nothing";
  picker->blueSlider->SetValue(0.25f);
  Frames(1);
  // Moving blue alone is enough to send the colour. 0.25 has an exact binary form, so it can be
  // compared without a tolerance.
  EXPECT_EQ(Stored("TestCar").customizationData.headlightColor.b, 0.25f);
}

TEST_F(ScreenTest, ShowroomCameraHoldsItsPitchAndEasesWhilePaused) {
  SceneObject* target = Create("Target");
  auto* cam = Create("Showroom Camera")->AddComponent<ZVK_ShowroomCamera>();
  cam->target = target;
  // 80 lies above the pitch range and -20 below it; one frame brings them back to the limits, 35
  // and 5.
  cam->orbitY = 80;
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orbitY, 35);
  cam->orbitY = -20;
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orbitY, 5);
  PointerEventData drag;
  // The pitch starts at 5, and a vertical drag of -100 raises it by 20 to 25, or 0.2 per unit with
  // the sign reversed. 25 is inside the limits, so clamping cannot hide a wrong factor.
  drag.delta = {50, -100};
  cam->OnDrag(drag);
  EXPECT_FLOAT_EQ(cam->orbitY, 25);
  // The drag has just changed the orbit, so the camera still has some way to go. It must cover it
  // while scaled time stands still.
  Time::SetTimeScale(0);
  const Vector3 before = cam->transform().position();
  Frames(30);
  // Restored before the checks, so the stopped clock does not outlast the part that needs it.
  Time::SetTimeScale(1);
  EXPECT_GT((cam->transform().position() - before).magnitude(), 1.0f) << "smoothing runs on unscaled time";
  EXPECT_NEAR((cam->transform().position() - target->transform().position()).magnitude(), 8, 0.3f);
}

}  // namespace
}  // namespace dj::test
