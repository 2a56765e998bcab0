// PrefsCommand: parses the prefs subcommands and runs them against a PrefsStore.
#include "platform/data/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <system_error>

#include "platform/data/prefs/PrefsStore.h"

namespace dj {

namespace {

// Runs one command against a preference file and turns the outcome into an exit code. The
// arguments are checked completely before the store is opened, so a usage error neither creates
// nor changes a file. The store then loads the file into memory, where list and get find their
// answers. A set or delete first changes that memory and queues the change, and both share the
// final Save that writes it out. Results go to one stream and problems to the other.
constexpr const char* kUsage =
    "usage: djdrive prefs list\n"
    "       djdrive prefs get KEY\n"
    "       djdrive prefs set KEY int|float|string VALUE\n"
    "       djdrive prefs delete KEY\n";

// Without a precision argument to_chars picks the shortest digits that read back to the same
// float, so 0.1f prints as 0.1 and not 0.100000001.
std::string FloatText(float value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12x" stops at the x and is refused. from_chars also takes no
  // leading blank or plus sign, and reports 2147483648 as out of range.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(const std::string& text) {
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan" as numbers, so finiteness needs its own test.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Keeps a listed entry on one line with exactly two separating tabs. Doubling the backslash keeps
// the text reversible: a real tab becomes \t, while a backslash followed by t becomes \\t.
std::string Escaped(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        s += "\\\\";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\r':
        s += "\\r";
        break;
      default:
        s += c;
    }
  }
  return s;
}

// The type must be the one the store reports for this key, because a getter of another type would
// return its default instead of the value.
std::string ValueText(const PrefsStore& store, const std::string& key, PrefsStore::Type type) {
  switch (type) {
    case PrefsStore::Type::Int:
      return std::to_string(store.GetInt(key));
    case PrefsStore::Type::Float:
      return FloatText(store.GetFloat(key));
    case PrefsStore::Type::String:
      return store.GetString(key);
  }
  return {};
}

int Usage(std::ostream& err, const std::string& problem) {
  err << "prefs: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& storePath, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err, "missing subcommand");
  const std::string& verb = args[0];
  // The count includes the verb itself, so set needs four words; 0 marks an unknown verb.
  size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 4 : 0;
  if (wanted == 0) return Usage(err, "unknown subcommand '" + verb + "'");
  if (args.size() != wanted) return Usage(err, "wrong number of arguments for '" + verb + "'");

  // Validate before touching the file, so a bad value writes nothing.
  std::optional<int> intValue;
  std::optional<float> floatValue;
  // At most one of the two optionals gets filled. Both staying empty is how the write step below
  // recognises a string.
  if (verb == "set") {
    const std::string& type = args[2];
    const std::string& text = args[3];
    if (type == "int") {
      intValue = ParseInt(text);
      if (!intValue) {
        err << "prefs: '" << text << "' is not a 32-bit integer; nothing written\n";
        return 2;
      }
    } else if (type == "float") {
      floatValue = ParseFloat(text);
      if (!floatValue) {
        err << "prefs: '" << text << "' is not a finite 32-bit float; nothing written\n";
        return 2;
      }
    } else if (type != "string") {
      return Usage(err, "unknown type '" + type + "' (int, float or string)");
    }
  }

  PrefsStore store;
  if (Status opened = store.Open(storePath); !opened.ok()) {
    err << "prefs: cannot use '" << storePath << "': " << opened.error() << "\n";
    return 1;
  }

  if (verb == "list") {
    for (const std::string& key : store.Keys()) {
      // TypeOf cannot come back empty here, since the key was just listed by the same store and
      // nothing changes it in between.
      PrefsStore::Type type = *store.TypeOf(key);
      out << Escaped(key) << '\t' << PrefsStore::TypeName(type) << '\t'
          << Escaped(ValueText(store, key, type)) << '\n';
    }
    return 0;
  }
  const std::string& key = args[1];
  if (verb == "get") {
    std::optional<PrefsStore::Type> type = store.TypeOf(key);
    if (!type) {
      err << "prefs: no key '" << key << "'\n";
      return 1;
    }
    out << ValueText(store, key, *type) << '\n';
    return 0;
  }
  if (verb == "delete") {
    if (!store.DeleteKey(key)) {
      err << "prefs: no key '" << key << "'\n";
      return 1;
    }
  } else if (intValue) {
    store.SetInt(key, *intValue);
  } else if (floatValue) {
    store.SetFloat(key, *floatValue);
  } else {
    store.SetString(key, args[3]);
  }
  // Up to here the change exists in memory and in the queue; the exit code has to tell whether it
  // reached the file.
  if (Status saved = store.Save(); !saved.ok()) {
    err << "prefs: not saved: " << saved.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace dj
