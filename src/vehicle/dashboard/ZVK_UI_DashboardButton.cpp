// ZVK_UI_DashboardButton: dashboard button actions, image refresh and the gear lever.
#include "vehicle/dashboard/ZVK_UI_DashboardButton.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"
#include "vehicle/scene/ZVK.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// One component serves many kinds of dashboard button: `_buttonType` decides what a click does.
// OnClicked looks up the active player vehicle at that moment, changes it or the scene, then calls
// Check, which recolours the image for the types that show an on or off state. A button of type
// Gear works through its scrollbar instead, whose changes reach ChangeGear. Listeners are added in
// Awake with `this` as owner and removed by that owner in OnDestroy, because they call back into
// this object.
DJ_REGISTER(ZVK_UI_DashboardButton) {
  using B = ZVK_UI_DashboardButton;
  t.State("button", &B::button);
  t.Field("_buttonType", &B::_buttonType);
  t.State("gearSlider", &B::gearSlider);
  t.State("gearDirection", &B::gearDirection);
  t.Method("OnClicked", &B::OnClicked);
  t.Method("ChangeGear", &B::ChangeGear);
}

namespace {

constexpr Color kOn{1, 1, 1, 1};
constexpr Color kOff{0.25f, 0.25f, 0.25f, 1};

// Types of the customisation subsystem, reached by name so this module does not need it.
void InvokeOnAll(const char* typeName, const char* method) {
  const TypeInfo* type = TypeInfo::Find(typeName);
  if (!type) return;
  for (Component* c : Engine::Get().FindObjectsOfType(*type)) TypeInfo::InvokeMethod(c, method, MethodArg{});
}

ZVK_UI_DashboardDisplay* Display(ZVK_SceneManager& manager) {
  // Null when the active canvas is missing or of another type, so callers test the result.
  return dynamic_cast<ZVK_UI_DashboardDisplay*>(manager.activePlayerCanvas.get());
}

}  // namespace

void ZVK_UI_DashboardButton::Awake() {
  button = GetComponent<Button>();
  if (Button* b = button.get()) b->onClick.AddListener([this] { OnClicked(); }, this);
  if (_buttonType == ButtonType::Gear) {
    gearSlider = GetComponentInChildren<Scrollbar>(true);
    if (Scrollbar* lever = gearSlider.get()) lever->onValueChanged.AddListener([this](float) { ChangeGear(); }, this);
  }
}

void ZVK_UI_DashboardButton::OnDestroy() {
  if (Button* b = button.get()) b->onClick.RemoveListeners(this);
  if (Scrollbar* lever = gearSlider.get()) lever->onValueChanged.RemoveListeners(this);
}

// Vehicle state may have changed while the button was disabled, so the colour is refreshed here.
void ZVK_UI_DashboardButton::OnEnable() { Check(); }

void ZVK_UI_DashboardButton::OnClicked() {
  ZVK_SceneManager* manager = ZVKSceneManager();
  ZVK_CarControllerV4* v = manager->activePlayerVehicle.get();
  using I = ZVK_CarControllerV4::IndicatorsOn;
  switch (_buttonType) {
    case ButtonType::Start: if (v) v->KillOrStartEngine(); break;
    case ButtonType::ABS: if (v) v->ABS = !v->ABS; break;
    case ButtonType::ESP: if (v) v->ESP = !v->ESP; break;
    case ButtonType::TCS: if (v) v->TCS = !v->TCS; break;
    case ButtonType::SH: if (v) v->steeringHelper = !v->steeringHelper; break;
    case ButtonType::Headlights:
      if (!v) break;
      // Clicks step from off to low beam, to low and high together, and back to off; high beam
      // alone also goes to off.
      if (!v->lowBeamHeadLightsOn && !v->highBeamHeadLightsOn) {
        v->lowBeamHeadLightsOn = true;
      } else if (v->lowBeamHeadLightsOn && !v->highBeamHeadLightsOn) {
        v->highBeamHeadLightsOn = true;
      } else {
        v->lowBeamHeadLightsOn = v->highBeamHeadLightsOn = false;
      }
      break;
    // Pressing the active side turns it off; from another state, hazards included, it switches to
    // this side.
    case ButtonType::LeftIndicator: if (v) v->indicatorsOn = v->indicatorsOn == I::Left ? I::Off : I::Left; break;
    case ButtonType::RightIndicator: if (v) v->indicatorsOn = v->indicatorsOn == I::Right ? I::Off : I::Right; break;
    case ButtonType::HazardLights: if (v) v->indicatorsOn = v->indicatorsOn == I::All ? I::Off : I::All; break;
    case ButtonType::GearUp: if (v) v->GearShiftUp(); break;
    case ButtonType::GearDown: if (v) v->GearShiftDown(); break;
    case ButtonType::Gear: break;  // the lever acts through ChangeGear()
    case ButtonType::Low: QualitySettings::SetQualityLevel(1); break;
    case ButtonType::Med: QualitySettings::SetQualityLevel(3); break;
    case ButtonType::High: QualitySettings::SetQualityLevel(5); break;
    // A scale other than exactly 0.2f switches to slow motion; from 0.2f it goes to 1, whatever
    // the scale was before.
    case ButtonType::SlowMo: Time::SetTimeScale(Time::timeScale() == 0.2f ? 1.0f : 0.2f); break;
    case ButtonType::Record: ZVK::StartStopRecord(); break;
    case ButtonType::Replay: ZVK::StartStopReplay(); break;
    case ButtonType::Neutral: ZVK::StopRecordReplay(); break;
    case ButtonType::ChangeCamera: ZVK::ChangeCamera(); break;
    case ButtonType::CustomizeOn:
      if (ZVK_UI_DashboardDisplay* d = Display(*manager)) d->displayType = ZVK_UI_DashboardDisplay::DisplayType::Customization;
      break;
    case ButtonType::CustomizeOff:
      if (ZVK_UI_DashboardDisplay* d = Display(*manager)) d->displayType = ZVK_UI_DashboardDisplay::DisplayType::Full;
      InvokeOnAll("ZVK_CustomizationDemo", "DisableCustomization");
      break;
    case ButtonType::Restore:
      // The customizer gets Delete before Initialize, and CheckLevel runs last, once both calls
      // are done; without a vehicle or customizer none of them is made.
      if (Component* customizer = v ? v->Customizer() : nullptr) {
        TypeInfo::InvokeMethod(customizer, "Delete", MethodArg{});
        TypeInfo::InvokeMethod(customizer, "Initialize", MethodArg{});
        InvokeOnAll("ZVK_UI_Upgrade", "CheckLevel");
      }
      break;
  }
  Check();
}

void ZVK_UI_DashboardButton::Check() {
  Button* b = button.get();
  Image* image = b ? b->image() : nullptr;
  ZVK_CarControllerV4* v = ZVKSceneManager()->activePlayerVehicle.get();
  if (!image || !v) return;
  switch (_buttonType) {
    case ButtonType::ABS: image->color = v->ABS ? kOn : kOff; break;
    case ButtonType::ESP: image->color = v->ESP ? kOn : kOff; break;
    case ButtonType::TCS: image->color = v->TCS ? kOn : kOff; break;
    case ButtonType::SH: image->color = v->steeringHelper ? kOn : kOff; break;
    case ButtonType::Headlights: image->color = (v->lowBeamHeadLightsOn || v->highBeamHeadLightsOn) ? kOn : kOff; break;
    default: break;
  }
}

void ZVK_UI_DashboardButton::ChangeGear() {
  ZVK_CarControllerV4* v = ZVKSceneManager()->activePlayerVehicle.get();
  Scrollbar* lever = gearSlider.get();
  if (!v || !lever) return;
  // Three lever positions come from the value 0..1: 0 gives 0, 0.3 gives 1 (0.6 rounded up) and
  // 0.7 gives 2 (1.4 rounded up).
  const int p = static_cast<int>(std::ceil(lever->value * 2));
  // A drag can report many values within one position; only a change of position reaches the
  // vehicle, so a gear is not requested repeatedly.
  if (p == gearDirection) return;
  gearDirection = p;
  // Semi-automatic mode is switched on by a lever move and not switched off again here.
  v->semiAutomaticGear = true;
  if (p == 2) {
    v->ChangeGear(-1);
    v->NGear = false;
  } else if (p == 1) {
    // The middle position sets just NGear and leaves the current gear alone; both ends request a
    // gear and clear NGear.
    v->NGear = true;
  } else {
    v->ChangeGear(0);
    v->NGear = false;
  }
}

}  // namespace dj
