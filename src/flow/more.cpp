// more: the "more games" button.
#include "flow/more.h"

#include "flow/OutsidePages.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(more) { t.Method("MOREGAMES", &more::MOREGAMES); }

void more::MOREGAMES() { OutsidePages::Open(OutsidePages::Get().storePageUrl, "store page"); }

}  // namespace dj
