// ZVK_UI_DashboardDisplay: dashboard groups, labels and warning colours.
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Reflect.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/dashboard/ZVK_DashboardInputs.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Drives the dashboard in two passes per frame. Update switches the button, gauge and menu groups
// by display type; LateUpdate then fills labels and tints icons, so it sees what the frame's
// updates left behind. Most readouts come from the ZVK_DashboardInputs on the same object, while
// heat, fuel and rev limit come straight from the vehicle. The small static helpers accept null,
// so a dashboard may leave out a label, icon or group.
DJ_REGISTER(ZVK_UI_DashboardDisplay) {
  using D = ZVK_UI_DashboardDisplay;
  t.Field("displayType", &D::displayType);
  t.Field("vehicle", &D::vehicle);
  t.Field("findPlayerVehicleAuto", &D::findPlayerVehicleAuto);
  t.Field("controllerButtons", &D::controllerButtons);
  t.Field("gauges", &D::gauges);
  t.Field("customizationMenu", &D::customizationMenu);
  t.Field("RPMLabel", &D::RPMLabel);
  t.Field("KMHLabel", &D::KMHLabel);
  t.Field("GearLabel", &D::GearLabel);
  t.Field("recordingLabel", &D::recordingLabel);
  t.Field("ABS", &D::ABS);
  t.Field("ESP", &D::ESP);
  t.Field("Park", &D::Park);
  t.Field("Headlights", &D::Headlights);
  t.Field("leftIndicator", &D::leftIndicator);
  t.Field("rightIndicator", &D::rightIndicator);
  t.Field("heatIndicator", &D::heatIndicator);
  t.Field("fuelIndicator", &D::fuelIndicator);
  t.Field("rpmIndicator", &D::rpmIndicator);
  t.Field("color_On", &D::color_On);
  t.Field("color_Off", &D::color_Off);
  t.Field("mobileControllersDropdown", &D::mobileControllersDropdown);
  t.Field("carSelectionDropdown", &D::carSelectionDropdown);
  t.State("inputs", &D::inputs);
}

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kDarkRed{0.1f, 0, 0, 1};
constexpr Color kOrange{1, 0.5f, 0, 1};
constexpr Color kDarkOrange{0.5f, 0.25f, 0, 1};

// Round half away from zero, as a "0" format does.
long Whole(float v) { return std::lround(v); }
}  // namespace

void ZVK_UI_DashboardDisplay::Awake() {
  if (Dropdown* d = carSelectionDropdown.get()) d->gameObject()->SetActive(true);
}

// Looks the component up again on each call until it is found, then reuses the handle.
ZVK_DashboardInputs* ZVK_UI_DashboardDisplay::Inputs() {
  if (!inputs) inputs = GetComponent<ZVK_DashboardInputs>();
  return inputs.get();
}

// Compares with the group's own active flag first, so calling it each frame costs a SetActive only
// when the state really changes.
void ZVK_UI_DashboardDisplay::Show(SceneObject* group, bool on) {
  if (group && group->activeSelf() != on) group->SetActive(on);
}

void ZVK_UI_DashboardDisplay::Tint(Image* image, Color c) {
  if (image) image->color = c;
}

void ZVK_UI_DashboardDisplay::Write(Text* label, const char* text) {
  // Assigning into the label's own buffer: no allocation once it has held a longer text.
  if (label && label->text != text) label->text.assign(text);
}

void ZVK_UI_DashboardDisplay::Update() {
  if (Dropdown* d = mobileControllersDropdown.get()) d->interactable = Settings()->mobileControllerEnabled;
  // TopButtonsOnly and Off match neither test below, so both hide the three groups handled here.
  const bool full = displayType == DisplayType::Full;
  Show(controllerButtons.get(), full);
  Show(gauges.get(), full);
  Show(customizationMenu.get(), displayType == DisplayType::Customization);
}

void ZVK_UI_DashboardDisplay::LateUpdate() {
  ZVK_DashboardInputs* in = Inputs();
  // With the inputs absent or disabled the whole pass is skipped, and labels and colours keep what
  // they last showed.
  if (!in || !in->enabled()) return;
  // While there is no active player vehicle, the one already held stays in use.
  if (findPlayerVehicleAuto)
    if (ZVK_CarControllerV4* active = ZVKSceneManager()->activePlayerVehicle.get()) vehicle = active;
  ZVK_CarControllerV4* v = vehicle.get();
  if (!v) return;

  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", Whole(in->RPM));
  Write(RPMLabel.get(), buf);
  if (Settings()->units == ZVK_Settings::Units::KMH) {
    std::snprintf(buf, sizeof buf, "%ld\nKMH", Whole(in->KMH));
  } else {
    // Speed arrives in km/h; 100 is shown as 62 MPH.
    std::snprintf(buf, sizeof buf, "%ld\nMPH", Whole(in->KMH * 0.62f));
  }
  Write(KMHLabel.get(), buf);
  // Neutral and a shift in progress are tested before direction, so changing gear shows N
  // whichever way the car is heading.
  if (in->NGear || in->changingGear) {
    Write(GearLabel.get(), "N");
  } else if (in->direction == 1) {
    // Gear counts from zero, so gear 0 is shown as 1.
    std::snprintf(buf, sizeof buf, "%ld", Whole(in->Gear + 1));
    Write(GearLabel.get(), buf);
  } else {
    Write(GearLabel.get(), "R");
  }

  if (Text* rec = recordingLabel.get()) {
    switch (ZVKSceneManager()->recordMode) {
      case ZVK_SceneManager::RecordMode::Record:
        Show(rec->gameObject(), true);
        Write(rec, "Recording");
        rec->color = kRed;
        break;
      case ZVK_SceneManager::RecordMode::Play:
        Show(rec->gameObject(), true);
        Write(rec, "Playing");
        rec->color = kGreen;
        break;
      // The label is hidden and also emptied, so no old recording text remains in it.
      case ZVK_SceneManager::RecordMode::Neutral:
        Show(rec->gameObject(), false);
        Write(rec, "");
        break;
    }
  }

  Tint(ABS.get(), in->ABS ? color_On : color_Off);
  Tint(ESP.get(), in->ESP ? color_On : color_Off);
  Tint(Park.get(), in->Park ? kRed : color_Off);
  Tint(Headlights.get(), in->Headlights ? kGreen : color_Off);
  // These read the vehicle itself, so they follow it even while the copies are frozen.
  Tint(heatIndicator.get(), v->engineHeat >= 100 ? kRed : kDarkRed);
  // The test is reversed compared with heat: the lamp is bright red below 10 units of fuel and
  // dark from 10 upwards.
  Tint(fuelIndicator.get(), v->fuelTank >= 10 ? kDarkRed : kRed);
  // Lights within 500 of the limit: with a maximum of 7000 it turns bright red from 6500.
  Tint(rpmIndicator.get(), v->engineRPM >= v->maxEngineRPM - 500 ? kRed : kDarkRed);

  Image* left = leftIndicator.get();
  Image* right = rightIndicator.get();
  // The indicators are handled as a pair, so if either image is unset neither is coloured. The All
  // state lights both sides.
  if (left && right) {
    using I = ZVK_CarControllerV4::IndicatorsOn;
    const bool l = in->indicators == I::Left || in->indicators == I::All;
    const bool r = in->indicators == I::Right || in->indicators == I::All;
    left->color = l ? kOrange : kDarkOrange;
    right->color = r ? kOrange : kDarkOrange;
  }
}

}  // namespace dj
