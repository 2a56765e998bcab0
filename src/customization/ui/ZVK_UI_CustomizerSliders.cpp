// The customiser screen's sliders.
#include "customization/ui/ZVK_UI_CustomizerSliders.h"

#include <cstdio>

#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"
#include "customization/ui/ZVK_UI_CustomizerButtons.h"
#include "platform/core/Reflect.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/effects/lights/ZVK_Light.h"

namespace dj {

// Carries values between the customiser's sliders and the active vehicle. When a setting slider or
// colour picker is enabled it pulls the present value into its sliders without raising their
// change event, so opening the screen writes nothing back. Later changes flow the other way,
// through the OnSlider callback for settings and by polling in Update for colours. RecordValue and
// Apply are mirror switches over one enum, the first reading the loadout record and the second
// calling the settings manager. Number labels share SetText.
DJ_REGISTER(ZVK_UI_CustomizationSlider) {
  t.Field("customizationClass", &ZVK_UI_CustomizationSlider::customizationClass);
  t.Field("sliderValue", &ZVK_UI_CustomizationSlider::sliderValue);
  t.Method("OnSlider", &ZVK_UI_CustomizationSlider::OnSlider);
}
DJ_REGISTER(ZVK_ColorPickerBySliders) {
  using P = ZVK_ColorPickerBySliders;
  t.Field("colorType", &P::colorType);
  t.Field("color", &P::color);
  t.Field("redSlider", &P::redSlider);
  t.Field("greenSlider", &P::greenSlider);
  t.Field("blueSlider", &P::blueSlider);
}
DJ_REGISTER(ZVK_UI_SliderTextReader) {
  t.Field("slider", &ZVK_UI_SliderTextReader::slider);
  t.Field("text", &ZVK_UI_SliderTextReader::text);
}

namespace {

using Class = ZVK_UI_CustomizationSlider::CustomizationClass;

// Each case must name the same setting as its twin in Apply, or a slider would show one setting
// and change another. There is no default branch, so a value outside the enum falls through to 0.
float RecordValue(const ZVK_CustomizationData& d, Class c) {
  switch (c) {
    case Class::Cambers_Front: return d.cambersFront;
    case Class::Cambers_Rear: return d.cambersRear;
    case Class::SuspensionSprings_Front: return d.suspensionSpringForceFront;
    case Class::SuspensionSprings_Rear: return d.suspensionSpringForceRear;
    case Class::SuspensionDistances_Front: return d.suspensionDistanceFront;
    case Class::SuspensionDistances_Rear: return d.suspensionDistanceRear;
    case Class::SuspensionDampers_Front: return d.suspensionDamperFront;
    case Class::SuspensionDampers_Rear: return d.suspensionDamperRear;
    case Class::SuspensionTargets_Front: return d.suspensionTargetFront;
    case Class::SuspensionTargets_Rear: return d.suspensionTargetRear;
  }
  return 0;
}

void Apply(ZVK_Customizer_CustomizationManager& m, Class c, float v) {
  switch (c) {
    case Class::Cambers_Front: m.SetFrontCambers(v); break;
    case Class::Cambers_Rear: m.SetRearCambers(v); break;
    case Class::SuspensionSprings_Front: m.SetFrontSuspensionsSpringForce(v); break;
    case Class::SuspensionSprings_Rear: m.SetRearSuspensionsSpringForce(v); break;
    case Class::SuspensionDistances_Front: m.SetFrontSuspensionsDistances(v); break;
    case Class::SuspensionDistances_Rear: m.SetRearSuspensionsDistances(v); break;
    case Class::SuspensionDampers_Front: m.SetFrontSuspensionsSpringDamper(v); break;
    case Class::SuspensionDampers_Rear: m.SetRearSuspensionsSpringDamper(v); break;
    case Class::SuspensionTargets_Front: m.SetFrontSuspensionsTargetPos(v); break;
    case Class::SuspensionTargets_Rear: m.SetRearSuspensionsTargetPos(v); break;
  }
}

// The precision is passed through "%.*f", so 12.34 becomes "12.3" with one decimal and "12" with
// none. Output is cut at 31 characters, and a null label is ignored.
void SetText(Text* label, float value, int decimals) {
  if (!label) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  // The text reader calls this every frame, so the label is written only when its string really
  // differs.
  if (label->text != buffer) label->text = buffer;
}

}  // namespace

void ZVK_UI_CustomizationSlider::Awake() { slider = GetComponent<Slider>(); }

void ZVK_UI_CustomizationSlider::ShowValue() {
  if (Slider* s = slider.get()) SetText(sliderValue.get(), s->value, 0);
}

void ZVK_UI_CustomizationSlider::OnEnable() {
  ZVK_Customizer* c = ActiveCustomizer();
  Slider* s = slider.get();
  if (!c || !s) return;
  // The silent setter does not lead to OnSlider, so the label has to be refreshed by hand right
  // after it.
  s->SetValueWithoutNotify(RecordValue(c->GetLoadout().customizationData, customizationClass));
  ShowValue();
}

void ZVK_UI_CustomizationSlider::OnSlider() {
  ZVK_Customizer* c = ActiveCustomizer();
  ZVK_Customizer_CustomizationManager* m = c ? c->CustomizationManager() : nullptr;
  if (!m || !slider) return;
  Apply(*m, customizationClass, slider->value);
  ShowValue();
}

void ZVK_ColorPickerBySliders::OnEnable() {
  ZVK_Customizer* c = ActiveCustomizer();
  ZVK_CarControllerV4* v = c ? c->CarController() : nullptr;
  if (!v) return;
  // The component's own colour is the fallback when the vehicle has no matching smoke system or
  // headlight.
  Color current = color;
  if (colorType == ColorType::WheelSmoke) {
    bool found = false;
    for (const Ref<ZVK_WheelCollider>& w : v->AllWheelColliders()) {
      // The break below leaves only the inner loop; the found flag makes the remaining wheels pass
      // by, so the first match wins.
      if (!w || found) continue;
      for (ParticleSystem* p : w->GetComponentsInChildren<ParticleSystem>(true))
        if (p->transform().GetSiblingIndex() == 0) {
          current = p->startColor;
          found = true;
          break;
        }
    }
  } else {
    // The cast is unchecked and relies on this list holding only ZVK_Light components. The first
    // headlight with a light attached supplies the colour.
    for (const Ref<Component>& l : v->AllLights()) {
      auto* lamp = static_cast<ZVK_Light*>(l.get());
      if (lamp && lamp->lightType == ZVK_Light::LightType::HeadLight && lamp->_light) {
        current = lamp->_light->color;
        break;
      }
    }
  }
  if (redSlider) redSlider->SetValueWithoutNotify(current.r);
  if (greenSlider) greenSlider->SetValueWithoutNotify(current.g);
  if (blueSlider) blueSlider->SetValueWithoutNotify(current.b);
  // Both colours are set alike so that the next Update sees no change and sends nothing while the
  // sliders keep these values. Alpha is set to 1 because Update builds its colour that way too.
  color = oldColor = Color(current.r, current.g, current.b, 1);
}

void ZVK_ColorPickerBySliders::Update() {
  if (!redSlider || !greenSlider || !blueSlider) return;
  color = Color(redSlider->value, greenSlider->value, blueSlider->value, 1);
  if (ColorsEqual(color, oldColor)) return;
  ZVK_Customizer* c = ActiveCustomizer();
  if (ZVK_Customizer_CustomizationManager* m = c ? c->CustomizationManager() : nullptr) {
    if (colorType == ColorType::WheelSmoke) m->SetSmokeColor(color);
    else m->SetHeadlightsColor(color);
  }
  // Remembering the colour keeps Update from sending the same one again each frame.
  oldColor = color;
}

void ZVK_UI_SliderTextReader::Awake() {
  // References set beforehand win; otherwise the slider is looked for among the parents and the
  // label among the children.
  if (!slider) slider = GetComponentInParent<Slider>();
  if (!text) text = GetComponentInChildren<Text>();
}

void ZVK_UI_SliderTextReader::Update() {
  if (slider) SetText(text.get(), slider->value, 1);
}

}  // namespace dj
