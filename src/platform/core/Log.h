// Log: info, warning and error lines with a subsystem tag, to stderr, an optional
// log file and any number of sinks (tests capture lines through LogCapture).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dj {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  struct Line {
    Level level;
    std::string tag;      ///< subsystem, e.g. "Scene"
    std::string message;  ///< the text without the tag
  };
  using Sink = std::function<void(const Line&)>;

  static void Info(std::string_view tag, std::string_view message);
  static void Warning(std::string_view tag, std::string_view message);
  static void Error(std::string_view tag, std::string_view message);
  static void Write(Level level, std::string_view tag, std::string_view message);

  /// Also appends every line to `path` (created or truncated). Empty path closes it.
  /// Returns false (and logs an error) when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  /// Echo lines to stderr (default on; tests may turn it off).
  static void SetEcho(bool echo);
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// The printed form: "[Tag] message" (with "Warning: "/"Error: " prefixes on stderr).
  static std::string Format(const Line& line);
};

/// Collects every log line while alive; tests assert on exact message texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Log::Line>& lines() const { return lines_; }
  /// True when some line of that level has exactly this message (any tag).
  bool Has(Log::Level level, std::string_view message) const;
  /// True when some line's message contains the text.
  bool Contains(std::string_view text) const;
  int Count(Log::Level level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Log::Line> lines_;
  int sink_ = -1;
};

}  // namespace dj
