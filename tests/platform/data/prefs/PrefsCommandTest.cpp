// RunPrefsCommand: output and exit codes of `prefs list | get | set | delete`.
#include <gtest/gtest.h>

#include <sstream>

#include "PrefsTestFiles.h"
#include "platform/data/prefs/PrefsCommand.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {
namespace {

// RunPrefsCommand is called directly with an argument list, a database path and two string
// streams, and Command bundles the exit code with both outputs. Code 0 means done, 1 that the key
// does not exist and 2 that the arguments were wrong. Calls within one test share a database file
// in a temporary folder, so each step builds on what earlier ones stored.
struct CommandResult {
  int code;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  CommandResult Command(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunPrefsCommand(args, path_, out, err);
    return {code, out.str(), err.str()};
  }
  // Must stay declared before path_, whose initialiser uses it; members are initialised in
  // declaration order.
  test::TempDir dir_;
  std::string path_ = dir_.File("store/prefs.sqlite3");
};

TEST_F(PrefsCommandTest, SetGetListDelete) {
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  // The order matters, since later steps read what earlier ones set. The list is sorted by key and
  // not by time of entry, and it escapes the tab in PlayerName because tabs separate its columns,
  // while get prints the raw value. Setting Cash as a string replaces both its type and its value.
  // The last step shows that keys are case-sensitive.
  const Step steps[] = {
      {{"list"}, 0, ""},
      {{"set", "Cash", "int", "-500"}, 0, ""},
      {{"set", "MusicVolume", "float", "0.1"}, 0, ""},
      {{"set", "Tiny", "float", "1e-45"}, 0, ""},
      {{"set", "PlayerName", "string", "DJ\tMax"}, 0, ""},
      {{"set", "Empty", "string", ""}, 0, ""},
      {{"get", "Cash"}, 0, "-500\n"},
      {{"get", "MusicVolume"}, 0, "0.1\n"},
      {{"get", "PlayerName"}, 0, "DJ\tMax\n"},
      {{"list"},
       0,
       "Cash\tint\t-500\nEmpty\tstring\t\nMusicVolume\tfloat\t0.1\nPlayerName\tstring\tDJ\\tMax\n"
       "Tiny\tfloat\t1e-45\n"},
      {{"set", "Cash", "string", "many"}, 0, ""},
      {{"get", "Cash"}, 0, "many\n"},
      {{"delete", "Cash"}, 0, ""},
      {{"get", "Cash"}, 1, ""},
      {{"delete", "Cash"}, 1, ""},
      {{"get", "cash"}, 1, ""},
  };
  for (const Step& s : steps) {
    std::string line;
    for (const std::string& a : s.args) line += a + " ";
    CommandResult r = Command(s.args);
    EXPECT_EQ(r.code, s.code) << line << r.err;
    EXPECT_EQ(r.out, s.out) << line;
    // Error text must appear exactly when the code is not 0, so a missing key explains itself even
    // though its standard output is empty.
    EXPECT_EQ(r.err.empty(), s.code == 0) << line << r.err;
  }
  // Every change was flushed: a fresh store sees it.
  PrefsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  EXPECT_EQ(store.GetFloat("MusicVolume"), 0.1f);
  EXPECT_FALSE(store.HasKey("Cash"));
}

TEST_F(PrefsCommandTest, BadInputWritesNothingAndExits2) {
  ASSERT_EQ(Command({"set", "Cash", "int", "100"}).code, 0);
  // 2147483648 is one more than the largest 32-bit int, and 1e50 is beyond the float maximum of
  // about 3.4e38. The set cases all aim at the existing Cash key, so a partial write would damage
  // its value.
  const std::vector<std::string> bad[] = {
      {"set", "Cash", "int", "12abc"},
      {"set", "Cash", "int", ""},
      {"set", "Cash", "int", "2147483648"},
      {"set", "Cash", "int", "1.5"},
      {"set", "Cash", "float", "fast"},
      {"set", "Cash", "float", "1e50"},
      {"set", "Cash", "float", "nan"},
      {"set", "Cash", "bool", "1"},
      {"set", "Cash", "int"},
      {"get"},
      {"get", "Cash", "extra"},
      {"frobnicate"},
      {},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    CommandResult r = Command(args);
    EXPECT_EQ(r.code, 2) << line;
    EXPECT_FALSE(r.err.empty()) << line;
    EXPECT_TRUE(r.out.empty()) << line;
  }
  EXPECT_NE(Command({"frobnicate"}).err.find("usage: djdrive prefs list"), std::string::npos);
  // Cash still reads 100, so none of the rejected set commands changed or removed the stored
  // value.
  EXPECT_EQ(Command({"get", "Cash"}).out, "100\n");
}

}  // namespace
}  // namespace dj
