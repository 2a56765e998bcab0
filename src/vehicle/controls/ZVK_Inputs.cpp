// ZVK_Inputs: field declarations of the driver input record.
#include "vehicle/controls/ZVK_Inputs.h"

#include "platform/core/Reflect.h"

namespace dj {

// Registers the fields of the driver input record by name with the type information. A field added
// to the struct needs its own line here to be registered, and the name given must match its member
// pointer.
DJ_REGISTER_RECORD(ZVK_Inputs) {
  t.Field("throttleInput", &ZVK_Inputs::throttleInput);
  t.Field("brakeInput", &ZVK_Inputs::brakeInput);
  t.Field("steerInput", &ZVK_Inputs::steerInput);
  t.Field("clutchInput", &ZVK_Inputs::clutchInput);
  t.Field("handbrakeInput", &ZVK_Inputs::handbrakeInput);
  t.Field("boostInput", &ZVK_Inputs::boostInput);
  t.Field("gearInput", &ZVK_Inputs::gearInput);
  t.Field("orbitX", &ZVK_Inputs::orbitX);
  t.Field("orbitY", &ZVK_Inputs::orbitY);
  t.Field("scroll", &ZVK_Inputs::scroll);
}

}  // namespace dj
