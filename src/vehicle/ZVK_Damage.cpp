// ZVK_Damage: field declarations of the damage record.
#include "vehicle/ZVK_Damage.h"

#include "platform/core/Reflect.h"
#include "vehicle/ZVK_CarControllerV4.h"

namespace dj {

DJ_REGISTER_RECORD(ZVK_Damage) {
  t.Field("carController", &ZVK_Damage::carController);
  t.State("repairNow", &ZVK_Damage::repairNow);
  t.State("repaired", &ZVK_Damage::repaired);
}

}  // namespace dj
