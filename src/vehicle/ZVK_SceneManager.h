// The scene manager lives in vehicle/scene/. src/flow/CMakeLists.txt still tests for this
// path to choose between the real scene manager and its stand-in; this file goes once that
// check looks in vehicle/scene/.
#pragma once
#include "vehicle/scene/ZVK_SceneManager.h"
