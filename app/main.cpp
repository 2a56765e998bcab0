// djdrive: the game, its headless runner and the preference command.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Game.h"
#include "platform/data/prefs/PrefsCommand.h"
#include "platform/data/prefs/PrefsStore.h"

// Parses the arguments, then prints the help, runs the preference command or runs the game; bad
// arguments give status 2 and the usage on stderr.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = dj::CommandLine::Parse(args);
  if (!parsed) {
    std::cerr << "djdrive: " << parsed.error() << "\n\n" << dj::CommandLine::Usage();
    return 2;
  }
  dj::CommandLine options = std::move(parsed.value());
  // Help is tested first, so --help before prefs shows the usage and does not run the preference
  // command.
  if (options.help) {
    std::cout << dj::CommandLine::Usage();
    return 0;
  }
  if (options.prefsCommand) {
    std::string path = options.prefs ? *options.prefs : dj::PrefsStore::DefaultPath();
    return dj::RunPrefsCommand(*options.prefsCommand, path, std::cout, std::cerr);
  }
  dj::Game game(std::move(options));
  return game.Run();
}
