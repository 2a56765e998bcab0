// ReachabilityProbe: parsing of the kernel's route tables and interface flags.
#include "platform/device/ReachabilityProbe.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace dj {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT (unreachable, prohibit, blackhole)
constexpr unsigned kIfaceUp = 0x1;         // IFF_UP
constexpr unsigned kIfaceLoopback = 0x8;   // IFF_LOOPBACK

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits on runs of whitespace, so tabs and column padding in the kernel tables produce no empty
// fields.
std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string f;
  while (in >> f) out.push_back(f);
  return out;
}

// Reads both "0x1003" from sysfs and "0003" from the route table; from_chars doesn't take the 0x
// prefix itself, so it is cut off first. The whole text must be hex, so trailing characters make
// it fail.
bool ParseHex(std::string_view text, unsigned long long& out) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return false;
  auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return err == std::errc() && p == text.data() + text.size();
}

// Compares digits as text, so one test serves 8-digit IPv4 values, 32-digit IPv6 addresses and
// 2-digit prefix lengths. An empty field doesn't count as zero.
bool AllZeroHex(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c != '0') return false;
  return true;
}

bool InterfaceUsable(const std::string& iface, const ReachabilityProbe::InterfaceLookup& lookup) {
  if (iface.empty() || iface == "lo") return false;
  ReachabilityProbe::InterfaceState s = lookup(iface);
  if (!s.exists) return false;
  // Flags 0x1003 pass, having the up bit and no loopback bit; 0x9 has both and fails.
  if ((s.flags & kIfaceUp) == 0 || (s.flags & kIfaceLoopback) != 0) return false;
  // "unknown" is accepted because some working interfaces, such as tunnels, don't report a state.
  // Others, such as "down" or "dormant", are refused.
  return s.operstate == "up" || s.operstate == "unknown";
}

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
bool HasIpv4Default(std::string_view table, const ReachabilityProbe::InterfaceLookup& lookup) {
  std::istringstream in{std::string(table)};
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // The first line is dropped only if it begins with "Iface", so a table without a header keeps
    // its first route.
    if (header) { header = false; if (line.rfind("Iface", 0) == 0) continue; }
    std::vector<std::string> f = Fields(line);
    if (f.size() < 8) continue;
    unsigned long long flags = 0;
    if (!ParseHex(f[3], flags)) continue;
    // Destination and mask must both be zero for a default route. Destination 00000000 with mask
    // 00000080 covers just half the addresses and is passed over.
    if (!AllZeroHex(f[1]) || !AllZeroHex(f[7])) continue;
    // A reject route can also have a zero destination, but it blocks traffic, so it must not count
    // as a way out.
    if ((flags & kRouteUp) == 0 || (flags & kRouteReject) != 0) continue;
    if (InterfaceUsable(f[0], lookup)) return true;
  }
  return false;
}

// /proc/net/ipv6_route: dest destPrefix src srcPrefix nextHop metric refCnt use flags iface
bool HasIpv6Default(std::string_view table, const ReachabilityProbe::InterfaceLookup& lookup) {
  std::istringstream in{std::string(table)};
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = Fields(line);
    // Ten fields are needed because f[9] is read below, and an IPv6 destination is 32 hex digits.
    // This table has no header to skip.
    if (f.size() < 10 || f[0].size() != 32) continue;
    unsigned long long flags = 0;
    if (!ParseHex(f[8], flags)) continue;
    if (!AllZeroHex(f[0]) || !AllZeroHex(f[1])) continue;
    // A default entry with flags 00200200 carries the reject bit 0x0200 and is skipped.
    if ((flags & kRouteUp) == 0 || (flags & kRouteReject) != 0) continue;
    if (InterfaceUsable(f[9], lookup)) return true;
  }
  return false;
}

// The path must start with a slash. Root "/tmp/fake/" loses its last slash, so "/proc/net/route"
// becomes "/tmp/fake/proc/net/route".
std::string Join(const std::string& root, const std::string& path) {
  if (root.empty() || root == "/") return path;
  return (root.back() == '/' ? root.substr(0, root.size() - 1) : root) + path;
}

}  // namespace

NetworkReachability ReachabilityProbe::Evaluate(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                                          const InterfaceLookup& lookup) {
  // One usable default route of either family is enough; the IPv6 table is searched only if IPv4
  // gives none.
  if (HasIpv4Default(ipv4Routes, lookup) || HasIpv6Default(ipv6Routes, lookup))
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

ReachabilityProbe::InterfaceState ReachabilityProbe::ReadInterface(const std::string& root, std::string_view iface) {
  InterfaceState s;
  // An interface name never holds a slash; refuse anything that could leave the folder.
  if (iface.empty() || iface.find('/') != std::string_view::npos || iface == "." || iface == "..") return s;
  const std::string dir = Join(root, "/sys/class/net/" + std::string(iface));
  std::string flags = ReadFile(dir + "/flags");
  if (flags.empty()) return s;
  while (!flags.empty() && std::isspace(static_cast<unsigned char>(flags.back()))) flags.pop_back();
  unsigned long long value = 0;
  // ParseHex refuses trailing characters, so the newline had to be stripped first. On failure
  // exists isn't set to true here.
  if (!ParseHex(flags, value)) return s;
  s.exists = true;
  s.flags = static_cast<unsigned>(value);
  std::istringstream op(ReadFile(dir + "/operstate"));
  // Extraction with >> drops the newline, which would otherwise defeat the exact comparison in
  // InterfaceUsable.
  op >> s.operstate;
  return s;
}

NetworkReachability ReachabilityProbe::Probe(const std::string& root) {
  const std::string v4 = ReadFile(Join(root, "/proc/net/route"));
  const std::string v6 = ReadFile(Join(root, "/proc/net/ipv6_route"));
  // A table that can't be read is empty text and so offers no route. Capturing root by reference
  // works because Evaluate uses the lookup only during this call.
  return Evaluate(v4, v6, [&root](std::string_view iface) { return ReadInterface(root, iface); });
}

}  // namespace dj
