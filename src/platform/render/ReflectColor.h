// ReflectColor.h: whether Color and Rect fields can be registered for scene files yet
// (the core adds their field traits in ReflectMath.h). Include after Reflect.h.
#pragma once

#if __has_include("platform/core/ReflectMath.h")
#include "platform/core/ReflectMath.h"
#define DJ_RENDER_HAS_COLOR_FIELDS 1
#else
#define DJ_RENDER_HAS_COLOR_FIELDS 0
#endif
