// MinimapLinks: the minimap components the level spawner hands the player's transform to,
// real when the minimap module provides them, else the stand-ins of flow/standins/.
#pragma once

#if DJ_FLOW_REAL_MINIMAP
#include "minimap/MinimapFollow.h"
#include "minimap/MinimapUIController.h"
#else
#include "flow/standins/MinimapFollow.h"
#include "flow/standins/MinimapUIController.h"
#endif
