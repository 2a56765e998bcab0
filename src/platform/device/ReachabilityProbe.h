// ReachabilityProbe: whether the machine could reach the internet, judged only from its
// interfaces and routes (no traffic): some interface other than loopback is up and
// carries a usable default route, IPv4 (/proc/net/route) or IPv6 (/proc/net/ipv6_route).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/device/NetworkReachability.h"

namespace dj {

class ReachabilityProbe {
 public:
  /// What /sys/class/net/<iface> says about one interface.
  struct InterfaceState {
    bool exists = false;
    unsigned flags = 0;     ///< the "flags" file (IFF_UP = 0x1)
    std::string operstate;  ///< "up", "down", "unknown", "dormant", ...
  };
  using InterfaceLookup = std::function<InterfaceState(std::string_view iface)>;

  /// Reads the route tables and interfaces below `root` ("/" on a live system; tests point
  /// it at a fixture folder holding proc/net/route, proc/net/ipv6_route and sys/class/net).
  static NetworkReachability Probe(const std::string& root = "/");

  /// The rule itself: a default route (destination and mask all zero) that is up, is not a
  /// reject or blackhole route, and leaves through an interface that is not loopback, has
  /// IFF_UP set and whose operstate is "up" or "unknown" (tunnels and PPP links report
  /// "unknown" while working). Malformed lines are skipped.
  static NetworkReachability Evaluate(std::string_view ipv4Routes, std::string_view ipv6Routes, const InterfaceLookup& lookup);

  /// Reads /sys/class/net/<iface> below `root`.
  static InterfaceState ReadInterface(const std::string& root, std::string_view iface);
};

}  // namespace dj
