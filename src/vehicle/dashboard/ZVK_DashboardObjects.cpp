// ZVK_DashboardObjects: cockpit dials and interior lamps of a vehicle model.
#include "vehicle/dashboard/ZVK_DashboardObjects.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Reflect.h"
#include "platform/render/TextMesh.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Awake stores each dial needle's rest rotation, and Update then sets the needle from that
// rotation and the vehicle's current value, so errors do not build up from frame to frame. The
// dials share one record type and can differ in multiplier and axis. Interior lamps are set in the
// same Update. Without a car controller, Update leaves everything as it is.
DJ_REGISTER_NESTED_RECORD(ZVK_DashboardObjects, RPMDial, "ZVK_DashboardObjects.RPMDial") {
  using R = ZVK_DashboardObjects::RPMDial;
  t.Field("dial", &R::dial);
  t.Field("multiplier", &R::multiplier);
  t.Field("rotateAround", &R::rotateAround);
  t.State("dialOrgRotation", &R::dialOrgRotation);
  t.Field("text", &R::text);
}

DJ_REGISTER_NESTED_RECORD(ZVK_DashboardObjects, InteriorLight, "ZVK_DashboardObjects.InteriorLight") {
  using R = ZVK_DashboardObjects::InteriorLight;
  t.Field("light", &R::light);
  t.Field("intensity", &R::intensity);
  t.Field("renderMode", &R::renderMode);
}

DJ_REGISTER(ZVK_DashboardObjects) {
  using D = ZVK_DashboardObjects;
  t.Field("rPMDial", &D::rPMDial);
  t.Field("speedDial", &D::speedDial);
  t.Field("fuelDial", &D::fuelDial);
  t.Field("heatDial", &D::heatDial);
  t.Field("interiorLights", &D::interiorLights);
}

// The record's default is 0.05 for every dial; these set a starting scale per dial, such as 1
// degree per unit of speed.
ZVK_DashboardObjects::ZVK_DashboardObjects() {
  rPMDial.multiplier = 0.05f;
  speedDial.multiplier = 1;
  fuelDial.multiplier = 0.1f;
  heatDial.multiplier = 0.1f;
}

void ZVK_DashboardObjects::RPMDial::Update(float value) {
  SceneObject* needle = dial.get();
  if (!needle) return;
  const Vector3 axis = rotateAround == RotateAround::X   ? Vector3::right()
                       : rotateAround == RotateAround::Y ? Vector3::up()
                                                         : Vector3::forward();
  // Speed 120 at multiplier 1 turns the needle 120 degrees the negative way about the axis,
  // starting from rest.
  needle->transform().SetLocalRotation(dialOrgRotation * Quaternion::AngleAxis(-multiplier * value, axis));
  if (TextMesh* label = text.get()) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld", std::lround(value));
    // The text is replaced only when the rounded value changes; 89.5 and 90.2 both show 90.
    if (label->text != buf) label->text.assign(buf);
  }
}

void ZVK_DashboardObjects::InteriorLight::Update(bool state) {
  Light* l = light.get();
  if (!l) return;
  if (!l->enabled()) l->SetEnabled(true);
  l->renderMode = renderMode;
  // The lamp is switched off through zero intensity; the light component itself stays enabled.
  l->intensity = state ? intensity : 0.0f;
}

void ZVK_DashboardObjects::Awake() {
  for (RPMDial* d : {&rPMDial, &speedDial, &fuelDial, &heatDial})
    if (SceneObject* needle = d->dial.get()) d->dialOrgRotation = needle->transform().localRotation();
}

void ZVK_DashboardObjects::Update() {
  ZVK_CarControllerV4* v = CarController();
  if (!v) return;
  rPMDial.Update(v->engineRPM);
  speedDial.Update(v->speed);
  fuelDial.Update(v->fuelTank);
  heatDial.Update(v->engineHeat);
  for (InteriorLight& l : interiorLights) l.Update(v->lowBeamHeadLightsOn);
}

}  // namespace dj
