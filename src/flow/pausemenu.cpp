// pausemenu: registration only.
#include "flow/pausemenu.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(pausemenu) {}

}  // namespace dj
