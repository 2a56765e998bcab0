// MinimapLinks: the minimap components the level spawner hands the player's transform to.
#pragma once

#include "minimap/MinimapFollow.h"
#include "minimap/MinimapUIController.h"
