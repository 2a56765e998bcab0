// DateTime: localtime_r of the wall clock, and a small pattern formatter.
#include "platform/device/DateTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace dj {

namespace {
std::mutex gMutex;
std::function<DateTime()> gSource;

DateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  // localtime_r fills the caller's own tm, where localtime would share one static buffer between
  // threads. tm_year counts from 1900 and tm_mon from 0, so January 2024 arrives as 124 and 0.
  localtime_r(&t, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return d;
}

// The width counts digits only: -5 at width 2 gives "-05". A longer value is kept whole, so 123 at
// width 2 stays "123".
void Pad(std::string& out, int value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}
}  // namespace

DateTime DateTime::Now() {
  std::function<DateTime()> source;
  {
    std::lock_guard lock(gMutex);
    // Calling the copy after the lock is released lets a source call SetNowSource without
    // deadlock.
    source = gSource;
  }
  return source ? source() : SystemNow();
}

void DateTime::SetNowSource(std::function<DateTime()> source) {
  std::lock_guard lock(gMutex);
  gSource = std::move(source);
}

std::string DateTime::ToString(std::string_view p) const {
  std::string out;
  size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    // A run of one repeated character is handled as a unit: "yyyyMMdd" is read as runs of 4, 2 and
    // 2.
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    switch (c) {
      case 'y':
        if (run >= 4) Pad(out, year, 4);
        else Pad(out, year % 100, 2);
        break;
      case 'M': Pad(out, month, run >= 2 ? 2 : 1); break;
      case 'd': Pad(out, day, run >= 2 ? 2 : 1); break;
      case 'H': Pad(out, hour, run >= 2 ? 2 : 1); break;
      case 'm': Pad(out, minute, run >= 2 ? 2 : 1); break;
      case 's': Pad(out, second, run >= 2 ? 2 : 1); break;
      case 'f': Pad(out, millisecond, 3); break;
      case '\'': {
        // For 'at' the closing quote is at i + 3, two characters are copied and i lands just past
        // the quote. An unclosed quote takes the rest of the pattern. The continue skips the run
        // step below, since i has already moved.
        size_t end = p.find('\'', i + 1);
        if (end == std::string_view::npos) end = p.size();
        out.append(p.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace dj
