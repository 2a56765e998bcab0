// Reachability from route tables and interface states: fixture text in the kernel's
// formats, and two fixture folders read the way a live system is.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/device/Application.h"
#include "platform/device/ReachabilityProbe.h"

namespace dj {
namespace {

const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char* kV6LoopbackReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";
const char* kV6DefaultViaEth0 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
    "00000400 00000002 00000000 00000003     eth0\n";

using Ifaces = std::map<std::string, ReachabilityProbe::InterfaceState>;

struct Case {
  const char* name;
  std::string v4;
  std::string v6;
  Ifaces ifaces;
  NetworkReachability expected;
};

const ReachabilityProbe::InterfaceState kUp{true, 0x1003, "up"};
const ReachabilityProbe::InterfaceState kDown{true, 0x1002, "down"};

TEST(Reachability, RuleOverRouteTables) {
  const std::string v4Default = std::string(kHeader) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  const Case cases[] = {
      {"default route on an up interface", v4Default, "", {{"eth0", kUp}}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"interface administratively down", v4Default, "", {{"eth0", kDown}}, NetworkReachability::NotReachable},
      {"flags up but no carrier", v4Default, "", {{"eth0", {true, 0x1003, "down"}}}, NetworkReachability::NotReachable},
      {"tunnel reporting unknown operstate", std::string(kHeader) + "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
       "", {{"tun0", {true, 0x10d1, "unknown"}}}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"interface vanished from /sys", v4Default, "", {}, NetworkReachability::NotReachable},
      {"only a subnet route", std::string(kHeader) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "",
       {{"eth0", kUp}}, NetworkReachability::NotReachable},
      {"default route not up", std::string(kHeader) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "",
       {{"eth0", kUp}}, NetworkReachability::NotReachable},
      {"unreachable default (reject)", std::string(kHeader) + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n",
       "", {{"eth0", kUp}}, NetworkReachability::NotReachable},
      {"loopback only, with the kernel's IPv6 reject default", std::string(kHeader), kV6LoopbackReject,
       {{"lo", {true, 0x9, "unknown"}}}, NetworkReachability::NotReachable},
      {"IPv6-only network", std::string(kHeader), std::string(kV6LoopbackReject) + kV6DefaultViaEth0, {{"eth0", kUp}},
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"garbage lines are skipped", std::string(kHeader) + "eth0 zz\n\n\t\t\nnot a route at all\n" + v4Default.substr(std::string(kHeader).size()),
       "short line\n", {{"eth0", kUp}}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"empty tables", "", "", {{"eth0", kUp}}, NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) {
    auto lookup = [&](std::string_view iface) {
      auto it = c.ifaces.find(std::string(iface));
      return it == c.ifaces.end() ? ReachabilityProbe::InterfaceState{} : it->second;
    };
    EXPECT_EQ(ReachabilityProbe::Evaluate(c.v4, c.v6, lookup), c.expected) << c.name;
  }
}

TEST(Reachability, ProbeReadsProcAndSysBelowRoot) {
  const std::string root = std::string(DJ_TEST_DATA) + "/fixtures/";
  // A wired link is up (a second, wireless default route is down).
  EXPECT_EQ(ReachabilityProbe::Probe(root + "net-wired"), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The route is still configured but the link has no carrier.
  EXPECT_EQ(ReachabilityProbe::Probe(root + "net-cable-unplugged"), NetworkReachability::NotReachable);
  EXPECT_EQ(ReachabilityProbe::Probe(root + "no-such-folder"), NetworkReachability::NotReachable);
}

TEST(Reachability, InterfaceNamesCannotLeaveSysClassNet) {
  const std::string root = std::string(DJ_TEST_DATA) + "/fixtures/net-wired";
  EXPECT_TRUE(ReachabilityProbe::ReadInterface(root, "eth0").exists);
  EXPECT_FALSE(ReachabilityProbe::ReadInterface(root, "../net/eth0").exists);
  EXPECT_FALSE(ReachabilityProbe::ReadInterface(root, "..").exists);
}

TEST(Reachability, OverrideWinsUntilCleared) {
  Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInternetReachabilityOverride(std::nullopt);
  EXPECT_EQ(Application::internetReachability(), ReachabilityProbe::Probe("/"));
}

}  // namespace
}  // namespace dj
