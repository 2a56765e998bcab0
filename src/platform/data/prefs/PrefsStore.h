// PrefsStore: the preference store, typed key/value pairs (int, float, string) read from
// an in-memory map and persisted to one SQLite file. Writes queue up and reach the file
// in one transaction at EndOfFrame() or at once with Save(). Damaged files are moved aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

namespace dj {

/// On disk: table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value) where type is
/// "int" (value INTEGER), "float" (value REAL, the exact float) or "string" (value TEXT).
/// Single-threaded: call from the main thread only. Another process may use the same
/// file at the same time; each keeps its own map and the last commit of a key wins.
class PrefsStore {
 public:
  enum class Type { Int, Float, String };

  static constexpr int kDefaultBusyTimeoutMs = 2000;

  /// An empty store in memory only, until Open().
  PrefsStore();
  /// Commits pending writes (as Close()).
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Closes any open file (committing it) and drops what the store held, then loads
  /// `path`, creating it and its parent directories as needed. A damaged or foreign
  /// file is renamed to `<path>.corrupt-YYYYMMDD-HHMMSS` (with "-2", "-3"... if taken)
  /// and an empty store is started in its place (ok). Fails (store stays empty, in memory
  /// only, one error logged) when no file can be used; a healthy file that is locked or
  /// unreadable for a passing reason is then left untouched.
  Status Open(const std::string& path);
  /// Commits pending writes and detaches from the file; the store is then empty and in
  /// memory only. Fails when the last commit fails (those writes are lost, one error).
  Status Close();
  /// True when a file backs the store.
  bool IsOpen() const;
  /// The open file's path; empty when in memory only.
  const std::string& Path() const { return path_; }

  /// `$XDG_DATA_HOME/djdrive/prefs.sqlite3`, or `~/.local/share/djdrive/prefs.sqlite3`
  /// when XDG_DATA_HOME is unset, empty or not an absolute path.
  static std::string DefaultPath();

  /// Reads give `def` when the key is absent or holds another type.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  /// Writes replace value and type; later reads see them at once.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  /// The type the key was last written with; nullopt when absent.
  std::optional<Type> TypeOf(std::string_view key) const;
  /// Returns false when the key was absent.
  bool DeleteKey(std::string_view key);
  /// Removes every key. For tools and tests; the game never calls it.
  void DeleteAll();
  /// Every key, sorted (byte order).
  std::vector<std::string> Keys() const;

  /// Called by the engine at the end of every frame: commits pending writes in one
  /// transaction. On failure the writes stay pending and are retried next frame; one
  /// warning (file busy) or one error (anything else) is logged per run of failures.
  void EndOfFrame();
  /// Commits pending writes now, durably, waiting up to the busy timeout for another
  /// process. Fails when the commit fails (writes stay pending) or when in memory only.
  Status Save();
  bool HasPendingWrites() const { return pendingClear_ || !pending_.empty(); }
  /// How long a commit waits for another process's write lock (default 2000 ms). While
  /// a run of busy failures lasts, EndOfFrame() retries without waiting so a frame stalls
  /// at most once; Save() always waits this long.
  void SetBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

  static const char* TypeName(Type type);

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;
  enum class Failure { None, Busy, Other };
  class Connection;

  void Write(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  Status Commit(int busyMs);
  Status OpenFile(const std::string& path);
  bool MoveAside(const std::string& path, const std::string& reason);

  ValueMap values_;
  /// Changes not yet in the file: a value to write, or nullopt to delete the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  /// DeleteAll() happened since the last commit: clear the table before `pending_`.
  bool pendingClear_ = false;
  std::unique_ptr<Connection> db_;
  std::string path_;
  int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
  Failure failure_ = Failure::None;
};

}  // namespace dj
