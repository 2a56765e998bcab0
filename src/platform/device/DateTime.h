// DateTime: the local date and time (for save names such as "Recording_20240131_235959"),
// from the system clock and time zone or from a source tests install.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dj {

struct DateTime {
  int year = 1970;
  int month = 1;   ///< 1..12
  int day = 1;     ///< 1..31
  int hour = 0;    ///< 0..23
  int minute = 0;
  int second = 0;  ///< 0..60 (a leap second reads 60)
  int millisecond = 0;

  /// The local date and time now (or the installed source's).
  static DateTime Now();
  /// Replaces the source of Now (tests); an empty function restores the system clock.
  static void SetNowSource(std::function<DateTime()> source);

  /// Formats with the patterns yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s, fff; text in
  /// single quotes is copied as is; any other character is copied. "yyyyMMdd_HHmmss"
  /// gives "20240131_235959".
  std::string ToString(std::string_view pattern) const;
};

}  // namespace dj
