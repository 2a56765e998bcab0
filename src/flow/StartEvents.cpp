// StartEvents: the scene's start-up calls.
#include "flow/StartEvents.h"

#include "platform/core/Reflect.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

DJ_REGISTER(StartEvents) { t.Field("onStart", &StartEvents::onStart); }

void StartEvents::Start() { onStart.Invoke(this, "onStart"); }

}  // namespace dj
