// UrlPolicy: the address check in front of the browser launch.
#include "platform/device/UrlPolicy.h"

#include <cctype>
#include <string>

namespace dj {

namespace {
// Check tests an address in stages: emptiness and length, every byte, the scheme, and last the
// authority, which goes to CheckHost. The first failed stage returns its reason and ends the
// check, so CheckHost only sees printable ASCII. The scheme match lowercases the address but not
// the prefix, so prefixes must be passed in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

Status CheckHost(std::string_view authority) {
  if (authority.empty()) return Status::Fail("no host");
  std::string_view host = authority;
  std::string_view port;
  if (host.front() == '[') {
    size_t close = host.find(']');
    // A closing bracket at index 1 means "[]", an IPv6 literal with nothing inside.
    if (close == std::string_view::npos || close == 1) return Status::Fail("malformed IPv6 host");
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return Status::Fail("malformed IPv6 host");
    std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return Status::Fail("malformed IPv6 host");
      port = rest.substr(1);
      if (port.empty()) return Status::Fail("empty port");
    }
  } else {
    // The first colon ends the host. "user:pass@site" therefore splits into host "user" and port
    // "pass@site", which the port checks refuse; without a colon, the '@' fails the host character
    // test.
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return Status::Fail("empty port");
    }
    if (host.empty()) return Status::Fail("no host");
    for (char c : host)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
        return Status::Fail(std::string("character '") + c + "' not allowed in the host");
    if (host.front() == '-' || host.front() == '.') return Status::Fail("malformed host");
  }
  // An absent port is still empty here and passes both checks.
  if (port.size() > 5) return Status::Fail("malformed port");
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return Status::Fail("malformed port");
  return Status::Ok();
}
}  // namespace

Status UrlPolicy::Check(std::string_view url) {
  if (url.empty()) return Status::Fail("empty address");
  if (url.size() > kMaxLength) return Status::Fail("address longer than " + std::to_string(kMaxLength) + " characters");
  for (char ch : url) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x21 || c > 0x7E) return Status::Fail("address holds a space, control or non-ASCII character");
  }
  size_t schemeLength;
  if (StartsWithNoCase(url, "https://")) schemeLength = 8;
  else if (StartsWithNoCase(url, "http://")) schemeLength = 7;
  else return Status::Fail("only http and https addresses may be opened");
  std::string_view rest = url.substr(schemeLength);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return CheckHost(authority);
}

}  // namespace dj
