// PrefsCommand: `djdrive prefs list | get KEY | set KEY int|float|string VALUE | delete KEY`,
// a command-line view of the preference store for players and tools.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dj {

/// `args` are the words after "prefs". Opens its own store at `storePath`.
/// list:   one line per key, sorted: KEY<TAB>TYPE<TAB>VALUE (floats as the shortest text
///         that reads back exactly; backslash, tab, CR and newline in keys and strings
///         are written as \\ \t \r \n).
/// get:    prints the value as is; exit 1 when absent.
/// set:    validates VALUE for TYPE (exit 2, nothing written, when it does not parse);
///         flushes before returning.
/// delete: exit 1 when absent; flushes before returning.
/// Exit 0 on success, 1 for an absent key or a store that cannot be used or saved,
/// 2 for a usage error (usage on `err`).
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& storePath, std::ostream& out,
                    std::ostream& err);

}  // namespace dj
