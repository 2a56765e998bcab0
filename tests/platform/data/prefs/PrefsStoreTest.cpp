// PrefsStore: typed reads and writes, persistence and when writes reach the file, damaged
// files, a second process on the same file, a full disk, and the default path.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>

#include "PrefsTestFiles.h"
#include "platform/core/Log.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {
namespace {

using test::RawDb;
using test::TempDir;

// Runs PrefsStore against real files in temporary folders and checks it from two sides: through
// its own getters, and through a separate RawDb connection that sees just what has been committed.
// Setters change memory at once, while EndOfFrame, Save or Close carries the changes to the file,
// so many tests check the state before and after one of these calls. Reopening the path with a new
// store proves that data came from disk. Log captures count the messages, because a lasting
// failure must be reported once and not on each frame. The last tests cover path selection and the
// static Prefs front end. The defaults here differ from the values the read cases store, so a
// fallback is recognisable.
constexpr int kIntDef = -7;
constexpr float kFloatDef = -7.5f;
const std::string kStringDef = "def";

// One write step and what the three typed getters must then return for key "K". A getter whose
// type does not match the stored one is expected to give its own default, so most rows name at
// least two defaults.
struct ReadCase {
  const char* name;
  std::function<void(PrefsStore&)> write;
  int expectInt;
  float expectFloat;
  std::string expectString;
};

// Builds the table used both before the commit and after a reopen. In the NUL row the explicit
// length 24 covers the whole literal; without it the std::string would stop at the NUL and hold
// just "a".
std::vector<ReadCase> ReadCases() {
  return {
      {"absent key gives every default", [](PrefsStore&) {}, kIntDef, kFloatDef, kStringDef},
      {"string read as int gives the int default", [](PrefsStore& s) { s.SetString("K", "truck_02"); },
       kIntDef, kFloatDef, "truck_02"},
      {"int read as float or string gives their defaults", [](PrefsStore& s) { s.SetInt("K", 3); }, 3,
       kFloatDef, kStringDef},
      {"float read as int gives the int default", [](PrefsStore& s) { s.SetFloat("K", 0.1f); }, kIntDef, 0.1f,
       kStringDef},
      {"a write replaces the type",
       [](PrefsStore& s) {
         // The second write must replace the first entirely: reading an int afterwards gives -7,
         // neither the old 5 nor a converted 2.
         s.SetInt("K", 5);
         s.SetFloat("K", 2.5f);
       },
       kIntDef, 2.5f, kStringDef},
      {"keys are case-sensitive",
       [](PrefsStore& s) {
         // Neither a different case nor a trailing space may match "K", so all three reads of "K"
         // fall back.
         s.SetInt("k", 1);
         s.SetInt("K ", 2);
       },
       kIntDef, kFloatDef, kStringDef},
      {"deleted key reads as absent",
       [](PrefsStore& s) {
         s.SetInt("K", 4);
         EXPECT_TRUE(s.DeleteKey("K"));
       },
       kIntDef, kFloatDef, kStringDef},
      {"int extremes", [](PrefsStore& s) { s.SetInt("K", std::numeric_limits<int>::min()); },
       std::numeric_limits<int>::min(), kFloatDef, kStringDef},
      {"smallest denormal float",
       [](PrefsStore& s) { s.SetFloat("K", std::numeric_limits<float>::denorm_min()); }, kIntDef,
       std::numeric_limits<float>::denorm_min(), kStringDef},
      {"string with NUL, quote and SQL",
       [](PrefsStore& s) { s.SetString("K", std::string("a\0'; DROP TABLE prefs;--", 24)); }, kIntDef,
       kFloatDef, std::string("a\0'; DROP TABLE prefs;--", 24)},
      {"empty string is a value", [](PrefsStore& s) { s.SetString("K", ""); }, kIntDef, kFloatDef, ""},
  };
}

void ExpectReads(const PrefsStore& store, const ReadCase& c, const char* when) {
  SCOPED_TRACE(std::string(c.name) + " (" + when + ")");
  EXPECT_EQ(store.GetInt("K", kIntDef), c.expectInt);
  // Bit-exact: a float must come back as the same float.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("K", kFloatDef)),
            std::bit_cast<std::uint32_t>(c.expectFloat));
  EXPECT_EQ(store.GetString("K", kStringDef), c.expectString);
}

// Each case gets its own folder, so no key from an earlier row can satisfy a later one. The first
// store is destroyed at the end of the inner block, before the second opens the same path, which
// leaves the file as the sole source of the second round of reads.
TEST(PrefsStore, ReadsFollowTheLastWrittenTypeInMemoryAndAfterReopen) {
  for (const ReadCase& c : ReadCases()) {
    TempDir dir;
    std::string path = dir.File("prefs.sqlite3");
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(path).ok());
      c.write(store);
      ExpectReads(store, c, "before commit");
      ASSERT_TRUE(store.Save().ok());
    }
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(path).ok());
    ExpectReads(reopened, c, "after reopen");
  }
}

// Works without Open, so these operations depend on memory alone. Keys() comes back sorted and not
// in insertion order: PlayerName is set before MusicVolume but listed after it.
TEST(PrefsStore, HasKeyDeleteKeyAndKeys) {
  PrefsStore store;  // in memory only
  EXPECT_FALSE(store.HasKey("Cash"));
  EXPECT_FALSE(store.DeleteKey("Cash"));
  store.SetInt("Cash", 500);
  store.SetString("PlayerName", "DJ Player");
  store.SetFloat("MusicVolume", 1.0f);
  EXPECT_TRUE(store.HasKey("Cash"));
  EXPECT_FALSE(store.HasKey("cash"));
  EXPECT_EQ(store.TypeOf("PlayerName"), PrefsStore::Type::String);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Cash", "MusicVolume", "PlayerName"}));
  EXPECT_TRUE(store.DeleteKey("Cash"));
  EXPECT_FALSE(store.HasKey("Cash"));
  EXPECT_EQ(store.TypeOf("Cash"), std::nullopt);
  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
}

TEST(PrefsStore, WritesReachTheFileOnlyAtEndOfFrameOrSave) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  RawDb raw(path);
  // Reads the committed rows afresh on each call; ORDER BY fixes the order, so whole lists can be
  // compared.
  auto rows = [&] { return raw.Query("SELECT key, type, value FROM prefs ORDER BY key"); };

  store.SetInt("Cash", 100);
  store.SetFloat("Volume", 0.5f);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(store.HasPendingWrites());
  store.EndOfFrame();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Cash|int|100", "Volume|float|0.5"}));
  // The joined text cannot show how a value is stored, so typeof checks that the int and the float
  // keep their native SQLite types.
  EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs ORDER BY key"),
            (std::vector<std::string>{"integer", "real"}));
  EXPECT_FALSE(store.HasPendingWrites());

  store.SetString("Cash", "x");
  store.DeleteKey("Volume");
  // The type change and the delete are still pending, so the file keeps both old rows until Save
  // applies them together.
  EXPECT_EQ(rows().size(), 2u);
  ASSERT_TRUE(store.Save().ok());
  EXPECT_EQ(rows(), (std::vector<std::string>{"Cash|string|x"}));

  store.DeleteAll();
  store.SetInt("After", 1);  // written after the clear, so it survives it
  // The one row is still the old Cash row: neither the clear nor the new key has reached the file
  // yet.
  EXPECT_EQ(rows().size(), 1u);
  store.EndOfFrame();
  EXPECT_EQ(rows(), (std::vector<std::string>{"After|int|1"}));

  store.SetInt("OnClose", 2);
  // Close commits what is pending and then empties the store, which is why "After" is in the file
  // but no longer found in memory.
  ASSERT_TRUE(store.Close().ok());
  EXPECT_EQ(rows(), (std::vector<std::string>{"After|int|1", "OnClose|int|2"}));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.HasKey("After"));
}

TEST(PrefsStore, OpenCreatesParentFoldersAndUsesWal) {
  TempDir dir;
  std::string path = dir.File("a/b/prefs.sqlite3");
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.Path(), path);
  RawDb raw(path);
  // WAL mode is recorded in the database file itself, so a separate connection can see it.
  EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
}

TEST(PrefsStore, UnusablePathKeepsWorkingInMemoryWithOneError) {
  TempDir dir;
  test::WriteBytes(dir.File("file"), "not a folder");
  LogCapture log;
  PrefsStore store;
  // The parent of this path is a regular file, so the folder cannot be created and Open has to
  // fail.
  EXPECT_FALSE(store.Open(dir.File("file/prefs.sqlite3")).ok());
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_FALSE(store.IsOpen());
  store.SetInt("Cash", 3);
  EXPECT_EQ(store.GetInt("Cash"), 3);
  // Without a file Save reports failure through its status, but neither it nor EndOfFrame may add
  // to the single error that Open logged.
  EXPECT_FALSE(store.Save().ok());
  store.EndOfFrame();
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

// ---- damaged files -------------------------------------------------------------------

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// Creates a database from SQL and closes it on return, so the caller can read or alter the bytes
// afterwards. A failed ASSERT here leaves just this helper; the calling test is marked as failed
// but goes on.
void MakeDb(const std::string& path, const std::string& sql) {
  RawDb raw(path);
  ASSERT_EQ(raw.Exec(sql), SQLITE_OK) << raw.Error();
}

// Covers three kinds of damage: bytes that are no database, valid databases whose tables are not
// exactly the expected ones, and a database with the right table but broken content.
std::vector<DamageCase> DamageCases() {
  return {
      {"garbage bytes",
       [](const std::string& p) { test::WriteBytes(p, std::string(3000, '\x5a') + "garbage"); }},
      {"another program's database",
       [](const std::string& p) {
         MakeDb(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
       }},
      {"prefs table with other columns",
       [](const std::string& p) { MakeDb(p, "CREATE TABLE prefs(key TEXT, value)"); }},
      {"prefs table plus another table",
       [](const std::string& p) {
         MakeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); CREATE TABLE extra(x)");
       }},
      {"damaged page",
       [](const std::string& p) {
         MakeDb(p,
                "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                "INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.60c', 'v') FROM n");
         std::string bytes = test::ReadBytes(p);
         // The loop below writes up to offset 6143, so a shorter file would be indexed past its
         // end.
         ASSERT_GT(bytes.size(), 8192u);
         // With 1024-byte pages this overwrites pages 4 to 6 and leaves page 1, which holds the
         // header and the schema, intact. The file therefore still looks like a preference
         // database until its content is checked.
         for (size_t i = 3 * 1024; i < 6 * 1024; ++i) bytes[i] = static_cast<char>(i * 7);
         test::WriteBytes(p, bytes);
       }},
  };
}

TEST(PrefsStore, DamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
  // prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS
  auto isAsideName = [](const std::string& name) {
    const std::string prefix = "prefs.sqlite3.corrupt-";
    // The 15 characters after the prefix are eight date digits, a dash and six time digits.
    // Requiring the exact length also rejects names with anything appended.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
      bool dash = i == prefix.size() + 8;
      if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
  };
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("prefs.sqlite3");
    c.make(path);
    // Read before Open, because Open moves this file away and puts a new database at the same
    // path.
    std::string original = test::ReadBytes(path);

    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(path).ok());
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.Count(Log::Level::Error), 1);
    std::vector<std::string> aside;
    for (const std::string& name : dir.Entries()) {
      if (isAsideName(name)) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps kilobytes of raw bytes out of the failure message.
    EXPECT_TRUE(test::ReadBytes(dir.File(aside[0])) == original) << "the moved file must keep its bytes";
    // Takes the last captured line as the error, so a message logged after it during Open would
    // break the checks below.
    const Log::Line& error = log.lines().back();
    EXPECT_NE(error.message.find("'" + path + "'"), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("'" + dir.File(aside[0]) + "'"), std::string::npos) << error.message;

    store.SetInt("Cash", 9);
    ASSERT_TRUE(store.Close().ok());
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(path).ok());
    EXPECT_EQ(reopened.GetInt("Cash"), 9);
  }
}

// Both files can be moved aside within the same second, when a name built from the time alone
// would be the same twice. The search therefore accepts any name containing ".corrupt-", and the
// differing fill bytes A and B show that both files survived.
TEST(PrefsStore, SecondDamagedFileDoesNotOverwriteTheFirst) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  test::WriteBytes(path, std::string(2048, 'A'));
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  store.Close().ok();
  test::WriteBytes(path, std::string(2048, 'B'));
  ASSERT_TRUE(store.Open(path).ok());
  store.Close().ok();

  std::vector<std::string> contents;
  for (const std::string& name : dir.Entries()) {
    if (name.find(".corrupt-") != std::string::npos)
      contents.push_back(test::ReadBytes(dir.File(name)).substr(0, 1));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"A", "B"}));
}

// Four rows are refused, with one warning each: text under int, 5000000000, which exceeds the int
// maximum of 2147483647, a number under string, and an unknown type. An integer 1 under float is
// accepted and reads as 1.0f.
TEST(PrefsStore, BadRowIsSkippedWithOneWarningAndTheRestLoads) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  MakeDb(path,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
         "INSERT INTO prefs VALUES('Cash', 'int', 'lots'), ('Stars', 'int', 3), ('Big', 'int', 5000000000),"
         "('Vol', 'float', 1), ('Name', 'string', 12), ('Odd', 'bool', 1), ('Level', 'int', 7)");
  LogCapture log;
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Level", "Stars", "Vol"}));
  EXPECT_EQ(store.GetFloat("Vol"), 1.0f);
  EXPECT_EQ(log.Count(Log::Level::Warning), 4);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  for (const char* key : {"'Cash'", "'Big'", "'Name'", "'Odd'"}) EXPECT_TRUE(log.Contains(key)) << key;
  EXPECT_TRUE(log.Contains("unknown type 'bool'"));
  EXPECT_TRUE(std::filesystem::exists(path));
  // Each exists() adds 0 or 1, so the count allows for SQLite's two side files and proves that
  // nothing was moved aside.
  EXPECT_EQ(dir.Entries().size(),
            1u + std::filesystem::exists(path + "-wal") + std::filesystem::exists(path + "-shm"));

  // Skipped rows stay in the file as they were while other keys are written.
  store.SetInt("Stars", 4);
  ASSERT_TRUE(store.Close().ok());
  RawDb raw(path);
  EXPECT_EQ(raw.Query("SELECT key, type, value FROM prefs WHERE key IN ('Odd', 'Cash', 'Stars') ORDER BY key"),
            (std::vector<std::string>{"Cash|int|lots", "Odd|bool|1", "Stars|int|4"}));
}

// ---- a second process on the same file -------------------------------------------------

TEST(PrefsStore, TwoStoresOnOneFileKeepEachOthersKeys) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  PrefsStore first, second;
  ASSERT_TRUE(first.Open(path).ok());
  ASSERT_TRUE(second.Open(path).ok());
  // Both stores opened the file while it was empty and do not reload it here. If a commit wrote a
  // store's whole contents instead of its own changes, the other store's keys would vanish; 20
  // frames with one key from each must leave 40.
  for (int frame = 0; frame < 20; ++frame) {
    first.SetInt("First" + std::to_string(frame), frame);
    second.SetInt("Second" + std::to_string(frame), frame);
    first.EndOfFrame();
    second.EndOfFrame();
  }
  ASSERT_TRUE(first.Close().ok());
  ASSERT_TRUE(second.Close().ok());
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(path).ok());
  EXPECT_EQ(reopened.Keys().size(), 40u);
  EXPECT_EQ(reopened.GetInt("Second19"), 19);
}

TEST(PrefsStore, BusyFileKeepsWritesWarnsOnceAndCommitsWhenFree) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  // A short wait keeps the test quick, as the lock is held through one Save and five frame ends.
  store.SetBusyTimeoutMs(20);
  RawDb other(path);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // the other game holds the write lock

  LogCapture log;
  store.SetInt("Cash", 42);
  Status saved = store.Save();
  EXPECT_FALSE(saved.ok());
  for (int frame = 0; frame < 5; ++frame) store.EndOfFrame();
  // The failed Save and the five frame ends after it share one warning, and a busy file does not
  // count as an error.
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(store.GetInt("Cash"), 42);

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  store.EndOfFrame();
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'Cash'"), (std::vector<std::string>{"42"}));
  EXPECT_EQ(other.Query("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

// ---- full disk -------------------------------------------------------------------------

/// Caps the size of files this process may write, as a full disk would.
class FileSizeLimit {
 public:
  // Lowers just the soft limit. The hard limit stays as it was, which lets an unprivileged process
  // raise the soft one again in Lift. The cap applies to the whole process, so it should be held
  // briefly.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() { Lift(); }
  // Can run twice, once from the test and once from the destructor; the flag makes the second call
  // do nothing. The limit goes back before the signal handler, so no write can meet the cap while
  // SIGXFSZ would kill the process.
  void Lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
    lifted_ = true;
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool lifted_ = false;
};

TEST(PrefsStore, FailedCommitKeepsWritesReportsFailureOnceAndRetries) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  PrefsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Save().ok());

  const std::string big(256 * 1024, 'x');
  LogCapture log;
  {
    // Counts a missing file as 0, since the -wal file need not exist.
    auto size = [](const std::string& p) {
      std::error_code ec;
      auto s = std::filesystem::file_size(p, ec);
      return ec ? 0 : s;
    };
    // The cap sits 8192 bytes above the larger of the two files, so small writes still fit but the
    // 262144-byte value cannot. If the larger file had 20480 bytes, the cap would be 28672.
    FileSizeLimit limit(std::max(size(path), size(path + "-wal")) + 8192);
    store.SetString("Loadout", big);
    store.SetInt("Cash", 2);
    EXPECT_FALSE(store.Save().ok());
    for (int frame = 0; frame < 5; ++frame) store.EndOfFrame();
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_EQ(store.GetInt("Cash"), 2);
    limit.Lift();
    // The failed writes are still pending, so an ordinary frame end is enough to commit them once
    // there is room.
    store.EndOfFrame();
    EXPECT_FALSE(store.HasPendingWrites());
  }
  ASSERT_TRUE(store.Close().ok());
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(path).ok());
  EXPECT_EQ(reopened.GetInt("Cash"), 2);
  EXPECT_EQ(reopened.GetString("Loadout"), big);
}

// ---- default path and the process-wide store ------------------------------------------------

/// Sets or unsets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  // Copies the old value, because the pointer from getenv may become invalid once the variable
  // changes. The name is kept as a bare pointer and must outlive the object, as the string
  // literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty string; the
  // destructor then unsets it again.
  std::optional<std::string> old_;
};

// Only an absolute XDG_DATA_HOME is used. When it is empty, unset or relative, the path falls back
// to .local/share under HOME, which is pinned here so the result does not depend on the machine.
TEST(PrefsStore, DefaultPathFollowsXdgDataHome) {
  ScopedEnv home("HOME", "/home/player");
  struct Case {
    const char* xdg;
    const char* expect;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/djdrive/prefs.sqlite3"},
      {"", "/home/player/.local/share/djdrive/prefs.sqlite3"},
      {nullptr, "/home/player/.local/share/djdrive/prefs.sqlite3"},
      {"relative/dir", "/home/player/.local/share/djdrive/prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(PrefsStore::DefaultPath(), c.expect) << (c.xdg ? c.xdg : "(unset)");
  }
}

// Prefs keeps one store for the whole process, so this test relies on no earlier test having left
// it open, and closes it before the temporary folder is removed.
TEST(Prefs, WorksInMemoryUntilOpenedThenPersists) {
  Prefs::SetInt("Cash", 7);
  EXPECT_EQ(Prefs::GetInt("Cash"), 7);
  EXPECT_FALSE(Prefs::Save().ok());

  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  ASSERT_TRUE(Prefs::Open(path).ok());
  EXPECT_FALSE(Prefs::HasKey("Cash"));  // the file's contents replace the in-memory ones
  Prefs::SetString("SelectedVehicle", "van");
  // The key holds a string, so the int read gives the default, which is 0 when the caller passes
  // none.
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle"), 0);
  EXPECT_EQ(&Prefs::Store(), &Prefs::Store());
  ASSERT_TRUE(Prefs::Close().ok());

  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(path).ok());
  EXPECT_EQ(reopened.GetString("SelectedVehicle"), "van");
}

}  // namespace
}  // namespace dj
