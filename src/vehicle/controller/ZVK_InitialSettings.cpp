// ZVK_InitialSettings: field declarations and the shared instance.
#include "vehicle/controller/ZVK_InitialSettings.h"

#include "platform/core/Reflect.h"
#include "vehicle/controller/ZVK_SettingsAsset.h"

namespace dj {

// Declares the vehicle set-up defaults to the type system and hands out the one shared instance.
DJ_REGISTER(ZVK_InitialSettings) {
  using S = ZVK_InitialSettings;
  // Each friction curve is described by two points, the extremum and the asymptote, each a slip
  // and a value. With the defaults, the forward curve has 1 at slip 0.375 and 0.5 at slip 0.8; the
  // stiffness values are declared separately below.
  t.Field("forwardExtremumSlip", &S::forwardExtremumSlip);
  t.Field("forwardExtremumValue", &S::forwardExtremumValue);
  t.Field("forwardAsymptoteSlip", &S::forwardAsymptoteSlip);
  t.Field("forwardAsymptoteValue", &S::forwardAsymptoteValue);
  t.Field("sidewaysExtremumSlip", &S::sidewaysExtremumSlip);
  t.Field("sidewaysExtremumValue", &S::sidewaysExtremumValue);
  t.Field("sidewaysAsymptoteSlip", &S::sidewaysAsymptoteSlip);
  t.Field("sidewaysAsymptoteValue", &S::sidewaysAsymptoteValue);
  t.Field("forwardStiffness", &S::forwardStiffness);
  t.Field("sidewaysStiffness", &S::sidewaysStiffness);
  t.Field("suspensionSpring", &S::suspensionSpring);
  t.Field("suspensionDamping", &S::suspensionDamping);
  t.Field("suspensionDistance", &S::suspensionDistance);
  t.Field("forceAppPoint", &S::forceAppPoint);
  t.Field("mass", &S::mass);
  t.Field("drag", &S::drag);
  t.Field("angularDrag", &S::angularDrag);
  t.Field("interpolation", &S::interpolation);
  t.Field("collisionDetectionMode", &S::collisionDetectionMode);
}

// Callers share one object, so a change made through this pointer is seen by the others.
ZVK_InitialSettings* ZVK_InitialSettings::Instance() { return ZVK_SettingsAsset<ZVK_InitialSettings>::Get(kPath); }

}  // namespace dj
