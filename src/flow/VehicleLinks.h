// VehicleLinks: the vehicle-package types the level spawner hands the spawned vehicle to
// (the controller and the scene manager). The real ones are used as soon as the vehicle
// module provides them; until then the stand-ins of flow/standins/ with the same names
// and fields take their place. src/flow/CMakeLists.txt sets the DJ_FLOW_REAL_* switches.
#pragma once

#if DJ_FLOW_REAL_VEHICLE
#include "vehicle/controller/ZVK_CarControllerV4.h"
#else
#include "flow/standins/ZVK_CarControllerV4.h"
#endif

#if DJ_FLOW_REAL_SCENE_MANAGER
#include "vehicle/scene/ZVK_SceneManager.h"
#else
#include "flow/standins/ZVK_SceneManager.h"
#endif
