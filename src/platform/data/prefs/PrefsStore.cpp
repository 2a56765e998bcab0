// PrefsStore: in-memory map, pending-change queue and the SQLite file behind them.
// Opening checks the file (integrity, schema, rows) and moves a damaged one aside;
// commits run in one IMMEDIATE transaction in WAL mode with synchronous=FULL.
#include "platform/data/prefs/PrefsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace dj {

namespace {

// Answers reads from a map in memory and saves changes to a SQLite file. A write updates the map
// at once and, while a database is open, a queue with one entry per key. EndOfFrame, Save and
// Close hand that queue to Commit, which writes it in one transaction and empties it only on
// success, so failed changes are tried again. Open loads the rows into the map; a damaged file is
// moved aside and replaced, while an unavailable one leaves the store in memory-only mode, marked
// by a null db_.
constexpr const char* kTag = "Prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// SQLite keeps the primary code in the low byte of an extended one: SQLITE_BUSY_SNAPSHOT is 517,
// and 517 & 0xff is 5, SQLITE_BUSY.
int Primary(int rc) { return rc & 0xff; }

// For messages. Quotes inside the text are not escaped, so the result is not fit for SQL.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

/// How an open attempt ended: the file is usable, damaged (move it aside), or
/// unavailable for a reason that says nothing about its content (leave it alone).
struct LoadOutcome {
  enum class Kind { Ok, Damaged, Unavailable };
  // Defaults to Ok, so returning {} from a check means success.
  Kind kind = Kind::Ok;
  std::string reason;
};

// Sorts a SQLite error by whether it speaks about the surroundings or the content. Locks, memory,
// permissions, I/O and a full disk leave the file where it is; the remaining codes, such as
// SQLITE_CORRUPT and SQLITE_NOTADB, count as damage.
LoadOutcome FromCode(int rc, const std::string& what) {
  switch (Primary(rc)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return {LoadOutcome::Kind::Unavailable, what};
    default:
      return {LoadOutcome::Kind::Damaged, what};
  }
}

LoadOutcome Damaged(std::string reason) { return {LoadOutcome::Kind::Damaged, std::move(reason)}; }

/// Runs a statement to completion, then makes it ready for the next use.
int StepOnce(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  // Needed after a failure too: a statement that was not reset refuses new bindings. Clearing them
  // also drops the pointers into pending_, whose entries Commit later destroys.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  // The text is fetched before its length so that the byte count refers to the UTF-8 form. Using
  // the count keeps embedded zero bytes, and SQL NULL becomes an empty string.
  const unsigned char* text = sqlite3_column_text(stmt, col);
  int bytes = sqlite3_column_bytes(stmt, col);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Looks for the database and its journal files under one base name. A lookup error counts as not
// existing.
bool AnyExists(const std::string& base) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (std::filesystem::exists(base + suffix, ec)) return true;
  }
  return false;
}

}  // namespace

/// The open database and its prepared statements; closes them on destruction.
class PrefsStore::Connection {
 public:
  ~Connection() {
    // Finalizing or closing a null pointer does nothing, so a connection whose loading stopped
    // halfway can be destroyed as well.
    for (sqlite3_stmt* stmt : {upsert, remove, clear}) sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // sqlite3_open_v2 normally supplies a handle even when it fails, so that the error can be read;
  // a null handle means it could not allocate one.
  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
};

PrefsStore::PrefsStore() = default;

// Pending changes get a last commit here; a failure can only be logged, so callers who need the
// result call Close themselves.
PrefsStore::~PrefsStore() { (void)Close(); }

bool PrefsStore::IsOpen() const { return db_ != nullptr; }

// These words are stored in the type column and compared as literals when OpenFile loads rows, so
// both places must agree.
const char* PrefsStore::TypeName(Type type) {
  switch (type) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  return "int";
}

std::string PrefsStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG directories and are ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/djdrive/prefs.sqlite3";
  std::string home;
  // An empty HOME counts as unset and falls through to the password database.
  if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  // With no home directory known, the path is relative to the working directory.
  if (home.empty()) return "djdrive/prefs.sqlite3";
  return home + "/.local/share/djdrive/prefs.sqlite3";
}

// ---- reads and writes -------------------------------------------------------------

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  // No conversion between types: a key holding the float 3.0 read with default 7 gives 7, just
  // like an absent key.
  return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<PrefsStore::Type> PrefsStore::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  // Depends on the Type enumerators standing in the same order as the variant's alternatives:
  // integer, float, string. Commit makes the same cast.
  return static_cast<Type>(v->index());
}

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  // The keys are copied, so a caller may change the store while walking through the result.
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void PrefsStore::Write(std::string_view key, Value value) {
  // In memory-only mode nothing is queued, as there is no file to bring up to date.
  if (db_) {
    auto it = pending_.find(key);
    if (it == pending_.end()) {
      pending_.emplace(std::string(key), value);
    } else {
      // The newest value replaces the queued one, so setting a key to 1 and then 2 before a commit
      // writes a single row holding 2. It also overrides a queued deletion.
      it->second = value;
    }
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void PrefsStore::SetInt(std::string_view key, int value) { Write(key, Value(std::int32_t{value})); }
void PrefsStore::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, Value(std::string(value)));
}

bool PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  if (db_) {
    auto p = pending_.find(key);
    if (p == pending_.end()) {
      // An entry without a value stands for a deletion, which Commit turns into a DELETE for that
      // key. It is queued even if the row never reached the file; deleting nothing is no error.
      pending_.emplace(std::string(key), std::nullopt);
    } else {
      p->second = std::nullopt;
    }
  }
  return true;
}

void PrefsStore::DeleteAll() {
  values_.clear();
  if (db_) {
    // Earlier queued changes are pointless once the table is emptied. Commit clears the table
    // first and then replays the queue, so set a, DeleteAll, set b leaves b alone in the file.
    pending_.clear();
    pendingClear_ = true;
  }
}

// ---- committing ----------------------------------------------------------------------

void PrefsStore::EndOfFrame() {
  // Frames without changes end here and cost no transaction.
  if (!db_ || !HasPendingWrites()) return;
  // During a run of busy failures a frame does not wait for the other process again.
  (void)Commit(failure_ == Failure::Busy ? 0 : busyTimeoutMs_);
}

Status PrefsStore::Save() {
  // Fails even with nothing to write, because a caller asking for durability must learn that there
  // is no file.
  if (!db_) return Status::Fail("preferences are kept in memory only");
  return Commit(busyTimeoutMs_);
}

// Writes the queue as one unit: either the file takes all of it, or it keeps its old content and
// the queue stays for the next attempt. Requires an open database.
Status PrefsStore::Commit(int busyMs) {
  if (!HasPendingWrites()) return Status::Ok();
  sqlite3_busy_timeout(db_->db, busyMs);
  // Takes the write lock up front, so another process that is writing is met here, before any row
  // has been changed. With a timeout of 0 this returns busy at once.
  int rc = db_->Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && pendingClear_) rc = StepOnce(db_->clear);
  // The first failing statement ends the loop through rc, and the error branch below undoes the
  // rest.
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    if (!it->second) {
      // SQLITE_STATIC makes SQLite use the key's own memory without a copy. That holds because the
      // queue is not touched until StepOnce has dropped the binding.
      sqlite3_bind_text(db_->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = StepOnce(db_->remove);
      continue;
    }
    const Value& value = *it->second;
    sqlite3_stmt* up = db_->upsert;
    sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(up, 2, TypeName(static_cast<Type>(value.index())), -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(up, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(up, 3, static_cast<double>(*f));  // exact: every float is a double
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(up, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    rc = StepOnce(up);
  }
  if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
  if (rc != SQLITE_OK) {
    // Fetched before the rollback, which would replace the connection's last error.
    std::string why = db_->Message();
    // Autocommit is back on when no transaction is open: BEGIN itself failed, or SQLite already
    // rolled back by itself, as it may on a full disk. A ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db_->db)) db_->Exec("ROLLBACK");
    // A pending clear counts as one change, so a clear followed by three writes reports 4.
    size_t count = pending_.size() + (pendingClear_ ? 1 : 0);
    bool busy = Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED;
    Failure kind = busy ? Failure::Busy : Failure::Other;
    std::string message;
    if (busy) {
      message = Quote(path_) + " is busy (another running game?); keeping " + std::to_string(count) +
                " unsaved changes and retrying";
    } else {
      message = "Cannot save preferences to " + Quote(path_) + ": " + why + "; keeping " +
                std::to_string(count) + " unsaved changes and retrying";
    }
    // Logged when the kind of failure changes, not on each frame that repeats it. The caller still
    // gets the message every time.
    if (kind != failure_) {
      if (busy) {
        Log::Warning(kTag, message);
      } else {
        Log::Error(kTag, message);
      }
    }
    failure_ = kind;
    return Status::Fail(message);
  }
  // Reached only after COMMIT succeeded, or when nothing at all went wrong before it; dropping the
  // queue earlier would lose changes on failure.
  pending_.clear();
  pendingClear_ = false;
  if (failure_ != Failure::None) {
    Log::Info(kTag, "Saved preferences to " + Quote(path_) + " after earlier failures");
    failure_ = Failure::None;
  }
  return Status::Ok();
}

// ---- opening and closing -------------------------------------------------------------

Status PrefsStore::Close() {
  Status result = Status::Ok();
  if (db_) {
    // The last attempt for queued changes: whatever cannot be written now is discarded below, and
    // the returned status is the caller's only sign besides the log.
    result = Commit(busyTimeoutMs_);
    if (!result.ok()) {
      Log::Error(kTag, "Closing " + Quote(path_) + " with " + std::to_string(pending_.size()) +
                           " changes that could not be saved");
    }
  }
  // From here on the store is empty, works in memory only and can be opened again, also at another
  // path.
  db_.reset();
  values_.clear();
  pending_.clear();
  pendingClear_ = false;
  path_.clear();
  failure_ = Failure::None;
  return result;
}

namespace {

/// Reads the single-text-column results of `sql`.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // A row sets rc back to OK so that the loop steps again; SQLITE_DONE or an error ends it, and a
  // failed prepare skips it.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows.push_back(ColumnText(stmt, 0));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// The schema must be empty (a new file; `empty` is set) or hold exactly our table with
/// its three columns, key as primary key. Only reads, so a foreign file stays untouched.
LoadOutcome CheckSchema(sqlite3* db, bool& empty) {
  std::vector<std::string> objects;
  // The underscore is escaped because LIKE treats it as a wildcard. Names starting with sqlite_
  // are internal, such as the index SQLite creates for a text primary key, and must not count as
  // foreign objects.
  const char* listSql =
      "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
  if (int rc = QueryTexts(db, listSql, objects); rc != SQLITE_OK) return FromCode(rc, sqlite3_errmsg(db));
  empty = objects.empty();
  if (empty) return {};
  if (objects.size() != 1 || objects[0] != "table prefs") {
    std::string list;
    for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
    return Damaged("holds other objects than the prefs table: " + list);
  }
  std::vector<std::string> columns;
  // pk is the column's position within the primary key, counted from 1, and 0 for other columns;
  // the expected key column therefore reads key:1.
  const char* columnSql = "SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid";
  if (int rc = QueryTexts(db, columnSql, columns); rc != SQLITE_OK) return FromCode(rc, sqlite3_errmsg(db));
  if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"}) {
    return Damaged("table prefs does not have the columns key (primary key), type, value");
  }
  return {};
}

}  // namespace

Status PrefsStore::OpenFile(const std::string& path) {
  // The connection and rows stay in locals until loading has succeeded, so a failed open cannot
  // leave members half filled. The lambda refers to them by reference and can run a second time
  // after they are reset.
  auto conn = std::make_unique<Connection>();
  ValueMap loaded;
  auto load = [&]() -> LoadOutcome {
    // Opening hardly looks at the content; a file that is no database shows up at the first query,
    // the integrity check below.
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FromCode(rc, conn->Message());
    sqlite3* db = conn->db;
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    // Everything up to the row check only reads: a file that turns out not to be ours
    // is moved aside byte for byte as it was.
    std::vector<std::string> check;
    if (rc = QueryTexts(db, "PRAGMA integrity_check", check); rc != SQLITE_OK)
      return FromCode(rc, conn->Message());
    // A healthy file yields the single row ok; otherwise the rows describe problems, and the first
    // goes into the reason.
    if (check != std::vector<std::string>{"ok"}) {
      return Damaged("integrity check failed: " + (check.empty() ? std::string("no result") : check[0]));
    }
    bool empty = false;
    if (LoadOutcome schema = CheckSchema(db, empty); schema.kind != LoadOutcome::Kind::Ok) return schema;

    sqlite3_stmt* rows = nullptr;
    // A new file has no table to select from. SQLITE_DONE skips the loop, and the null statement
    // is harmless to finalize.
    rc = empty ? SQLITE_DONE
               : sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    LoadOutcome outcome;
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
      // Restored first, so that the continue below moves on to the next row instead of ending the
      // loop.
      rc = SQLITE_OK;
      std::string type = ColumnText(rows, 1);
      // Column types are read before the values, since fetching a value in another form may
      // convert it and make the reported type meaningless.
      int keyType = sqlite3_column_type(rows, 0);
      int valueType = sqlite3_column_type(rows, 2);
      std::string key = ColumnText(rows, 0);
      // SQLite allows NULL in a text primary key unless NOT NULL is declared, and blobs keep their
      // type, so such rows can exist.
      if (keyType != SQLITE_TEXT) {
        Log::Warning(kTag, "Skipping a row without a text key in " + Quote(path));
        continue;
      }
      std::string problem;
      if (type != "int" && type != "float" && type != "string") {
        // A type this build does not know (a newer build's, or a hand edit): one row, not a
        // damaged file.
        problem = "unknown type '" + type + "'";
      } else if (type == "int") {
        // Read as 64 bits so that 2147483648 is noticed and skipped rather than cut down to a
        // wrong 32-bit value.
        sqlite3_int64 v = sqlite3_column_int64(rows, 2);
        if (valueType != SQLITE_INTEGER) {
          problem = "type int does not hold an integer";
        } else if (v < std::numeric_limits<std::int32_t>::min() ||
                   v > std::numeric_limits<std::int32_t>::max()) {
          problem = "integer " + std::to_string(v) + " does not fit in 32 bits";
        } else {
          loaded[key] = Value(static_cast<std::int32_t>(v));
        }
      } else if (type == "float") {
        double v = sqlite3_column_double(rows, 2);
        float f = static_cast<float>(v);
        // Integers are accepted because the value column has no declared type: a 3 entered by hand
        // stays an integer.
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
          problem = "type float does not hold a number";
        } else if (std::isfinite(v) && !std::isfinite(f)) {
          // Applies to finite numbers that turn infinite as a float, such as 1e300. A stored
          // infinity is kept.
          problem = "number does not fit in a float";
        } else {
          loaded[key] = Value(f);
        }
      } else if (valueType != SQLITE_TEXT) {
        problem = "type string does not hold text";
      } else {
        loaded[key] = Value(ColumnText(rows, 2));
      }
      if (!problem.empty()) {
        // Left in the file untouched; a later write of the key replaces it.
        Log::Warning(kTag, "Skipping preference '" + key + "' in " + Quote(path) + ": " + problem);
      }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) outcome = FromCode(rc, conn->Message());
    sqlite3_finalize(rows);
    if (outcome.kind != LoadOutcome::Kind::Ok) return outcome;

    std::vector<std::string> mode;
    if (rc = QueryTexts(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK)
      return FromCode(rc, conn->Message());
    // SQLite answers with the mode actually in force and reports no error when it stays with
    // another one.
    if (mode.empty() || mode[0] != "wal") {
      // WAL needs shared memory (not on some network file systems); the rollback journal
      // with synchronous=FULL is just as safe, only slower.
      Log::Info(kTag, Quote(path) + " uses journal mode " + (mode.empty() ? "?" : mode[0]));
    }
    // This setting belongs to the connection and is not stored in the file, so each open has to
    // make it.
    if (rc = conn->Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) return FromCode(rc, conn->Message());
    // IF NOT EXISTS covers a second process that found the same empty file and created the table
    // first.
    if (empty && (rc = conn->Exec(kCreateTable)) != SQLITE_OK) return FromCode(rc, conn->Message());

    // REPLACE relies on key being the primary key, which CheckSchema has confirmed. The old row
    // goes away whole, so a key may change its type.
    const char* upsertSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
    // Prepared last, because preparing fails while the table does not exist.
    rc = sqlite3_prepare_v2(db, upsertSql, -1, &conn->upsert, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &conn->remove, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &conn->clear, nullptr);
    if (rc != SQLITE_OK) return FromCode(rc, conn->Message());
    return {};
  };

  LoadOutcome outcome = load();
  // FromCode also counts SQLITE_CANTOPEN as damage, which is what a file that could not be created
  // gives.
  if (outcome.kind == LoadOutcome::Kind::Damaged && !AnyExists(path)) {
    outcome.kind = LoadOutcome::Kind::Unavailable;  // nothing there to move aside
  }
  if (outcome.kind == LoadOutcome::Kind::Damaged) {
    conn = std::make_unique<Connection>();  // closes the damaged file before the rename
    // Rows read before the damage was found must not appear in the new store.
    loaded.clear();
    if (!MoveAside(path, outcome.reason)) return Status::Fail("could not move the damaged file aside");
    // The path is free now, so this run creates a new file. Another failure is final; nothing is
    // moved aside twice.
    outcome = load();
    if (outcome.kind != LoadOutcome::Kind::Ok) {
      std::string message = "Cannot create a new preference store at " + Quote(path) + " (" + outcome.reason +
                            "); keeping preferences in memory only";
      Log::Error(kTag, message);
      return Status::Fail(message);
    }
  }
  if (outcome.kind == LoadOutcome::Kind::Unavailable) {
    std::string message =
        "Cannot open " + Quote(path) + " (" + outcome.reason + "); keeping preferences in memory only";
    Log::Error(kTag, message);
    return Status::Fail(message);
  }
  db_ = std::move(conn);
  values_ = std::move(loaded);
  path_ = path;
  return Status::Ok();
}

bool PrefsStore::MoveAside(const std::string& path, const std::string& reason) {
  std::string aside = path + ".corrupt-" + Timestamp();
  // A rename would silently replace an older file of that name. Further files within the same
  // second get -2, then -3, and leftover journal files also make a name count as taken.
  for (int n = 2; AnyExists(aside); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error(kTag, Quote(path) + " is damaged (" + reason + ") and cannot be moved to " + Quote(aside) +
                         " (" + ec.message() + "); keeping preferences in memory only");
    return false;
  }
  // The journal files belong to the damaged file; a new file must not replay them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code sideEc;
    if (std::filesystem::exists(path + suffix, sideEc)) {
      std::filesystem::rename(path + suffix, aside + suffix, sideEc);
      // If a journal file cannot be moved it is deleted, since losing it matters less than having
      // it next to the new database.
      if (sideEc) std::filesystem::remove(path + suffix, sideEc);
    }
  }
  Log::Error(kTag, Quote(path) + " is damaged (" + reason + "); moved it to " + Quote(aside) +
                       " and started an empty preference store");
  return true;
}

// Closing first commits and then empties the store, so values set in memory before Open are
// dropped, not written to the file. After a failure the store is empty and works in memory only.
Status PrefsStore::Open(const std::string& path) {
  (void)Close();
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder, so there is nothing to create.
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      std::string message = "Cannot create the folder " + Quote(parent.string()) + " for " + Quote(path) +
                            " (" + ec.message() + "); keeping preferences in memory only";
      Log::Error(kTag, message);
      return Status::Fail(message);
    }
  }
  return OpenFile(path);
}

}  // namespace dj
