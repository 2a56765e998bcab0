// Linked into every executable of the sanitizer build (DJ_SANITIZE=ON, cmake/DjModule.cmake).
//
// LeakSanitizer checks for leaks at exit, after SDL has unloaded the GL driver. The driver
// keeps a few blocks for its whole life in its own static variables; once its pages are
// unmapped nothing points at them any more, they read as leaks of an "<unknown module>",
// and no suppression can name them. So in this build libraries are never unloaded:
// dlclose keeps the library mapped and reports success (as unloading is only ever a hint).
// Whatever the driver really leaks is then named by its library and suppressed by
// cmake/sanitizer/lsan.supp, while leaks of the game still fail.
#include "LsanSuppressions.h"

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() { return kDjLsanSuppressions; }
