// Prefs: the game's process-wide preference store behind static calls. Until Open() it
// keeps values in memory only, so tests and tools can use it without a file. Main
// thread only; call Close() before the process exits.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {

class Prefs {
 public:
  /// The one store behind these calls.
  static PrefsStore& Store();

  /// See PrefsStore::Open; the game passes PrefsStore::DefaultPath().
  static Status Open(const std::string& path);
  static Status Close();
  /// Commits pending writes; the engine calls it at the end of every frame.
  static void EndOfFrame();
  /// Flushes pending writes durably; fails when they could not be written.
  static Status Save();

  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
  static std::string GetString(std::string_view key, std::string_view def = {}) {
    return Store().GetString(key, def);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
  /// For tools and tests; the game never deletes every key.
  static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace dj
