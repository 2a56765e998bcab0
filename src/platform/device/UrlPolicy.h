// UrlPolicy: which addresses the game may hand to the system browser — absolute http and
// https addresses only, printable ASCII, with a plain host name or address.
#pragma once

#include <string_view>

#include "platform/core/Result.h"

namespace dj {

class UrlPolicy {
 public:
  static constexpr size_t kMaxLength = 2048;

  /// Ok, or the reason the address is refused. The rule:
  ///  - at most kMaxLength bytes, every byte printable ASCII 0x21..0x7E (no spaces, no
  ///    control characters, no raw non-ASCII: such addresses must be percent-encoded);
  ///  - the scheme is "http" or "https" (any letter case) followed by "://";
  ///  - the host part (up to the first '/', '?' or '#') is non-empty and holds only
  ///    letters, digits, '-', '.', ':' and the brackets of an IPv6 literal, with an
  ///    optional port of digits: no user name, password or '@'.
  static Status Check(std::string_view url);
};

}  // namespace dj
