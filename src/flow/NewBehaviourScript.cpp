// NewBehaviourScript: registration only.
#include "flow/NewBehaviourScript.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(NewBehaviourScript) {}

}  // namespace dj
