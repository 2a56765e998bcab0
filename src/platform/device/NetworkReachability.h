// NetworkReachability: how the device could reach the internet, as Application reports it.
#pragma once

#include "platform/core/EnumNames.h"

namespace dj {

/// Desktop machines never report the carrier value; it exists for the game's own checks.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

DJ_ENUM(NetworkReachability, "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork");

}  // namespace dj
