// Log implementation: a single process-wide list of sinks guarded by a mutex.
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace dj {

namespace {
// Builds a log line, writes it to stderr and the open file under one mutex, then hands it to
// copies of the registered sinks once the mutex is released. Info, Warning and Error all funnel
// into Write. The mutex, echo flag, file and sink map live in one process-wide LogState made on
// first use. LogCapture is itself a client of the sink map: it registers in its constructor,
// collects lines, and unregisters in its destructor.
struct LogState {
  std::mutex mutex;
  bool echo = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* LevelWord(Log::Level l) {
  switch (l) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "Warning: ";
    case Log::Level::Error: return "Error: ";
  }
  return "";
}
}  // namespace

std::string Log::Format(const Line& line) {
  std::string s;
  s.reserve(line.tag.size() + line.message.size() + 16);
  s += LevelWord(line.level);
  s += '[';
  s += line.tag;
  s += "] ";
  s += line.message;
  return s;
}

void Log::Info(std::string_view tag, std::string_view message) { Write(Level::Info, tag, message); }
void Log::Warning(std::string_view tag, std::string_view message) { Write(Level::Warning, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(Level::Error, tag, message); }

void Log::Write(Level level, std::string_view tag, std::string_view message) {
  Line line{level, std::string(tag), std::string(message)};
  std::vector<Sink> sinks;
  {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string text = Format(line);
    if (s.echo) std::cerr << text << '\n';
    if (s.file.is_open()) {
      s.file << text << '\n';
      // Hands the line to the system at once, so it survives a crash of the process right after.
      s.file.flush();
    }
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so they may log or add sinks themselves.
  for (auto& sink : sinks) sink(line);
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The previous file is closed before the new path is tried, so a failed open leaves no log
    // file at all.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (s.file.is_open()) return true;
  }
  // Must stay outside the block above: Error ends in Write, which takes the same non-recursive
  // mutex.
  Error("Log", "Failed to open log file '" + path + "'");
  return false;
}

void Log::SetEcho(bool echo) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().echo = echo;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ids count up from 1 and are not reused after removal, and the map's key order makes sinks run
  // in the order they were added.
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  // The sink captures this, so the object must stay at one address while it is registered.
  sink_ = Log::AddSink([this](const Log::Line& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Has(Log::Level level, std::string_view message) const {
  for (auto& l : lines_)
    if (l.level == level && l.message == message) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(Log::Level level) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.level == level) ++n;
  return n;
}

}  // namespace dj
