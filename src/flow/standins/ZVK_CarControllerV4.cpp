// STAND-IN, to be replaced: registration of the empty vehicle controller stand-in.
#include "flow/standins/ZVK_CarControllerV4.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_CarControllerV4) {}

}  // namespace dj
