// JsonText: reading JSON text and files with one-line error texts (line and column),
// and number output in the shortest text that reads back to the same float.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class JsonText {
 public:
  /// Parses `text`. A syntax error gives "line L, column C: <reason>".
  static Result<Json> Parse(std::string_view text);
  /// The whole file, or "cannot read the file" when it is missing or unreadable.
  static Result<std::string> ReadFile(const std::string& path);
  /// Writes `text` to `path` through a temporary file renamed over it.
  static Status WriteFile(const std::string& path, std::string_view text);
  /// A float as a JSON number printed in its shortest round-trip form (0.1f prints 0.1,
  /// not 0.10000000149011612). Non-finite values become null.
  static Json Float(float value);
  /// Rewrites in place every floating-point number that is exactly a float to Float(v).
  /// Doubles that are not exactly floats are left alone.
  static void ShortenFloats(Json& j);
};

}  // namespace dj
