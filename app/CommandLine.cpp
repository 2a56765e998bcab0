// Option parsing for djdrive.
#include "CommandLine.h"

#include <charconv>
#include <cctype>
#include <cmath>

#include "platform/render/QualitySettings.h"

namespace dj {

namespace {
// Turns the argument words into one CommandLine record, or into an error text at the first word it
// cannot accept. Parse walks the words once from left to right; options that take a value pull in
// the next word through a local lambda, and the small helpers turn that word into a number or a
// quality index. An option given twice keeps its last value, and the word prefs ends the walk,
// handing over the remaining words unparsed.
bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use, so the pointer test is what refuses
  // 60fps: 60 is read, but ptr stops at the f.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ParseDouble(const std::string& s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts inf and nan, and a nan would get past the s < 0 test in Parse.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative values other than EOF, which a
  // plain char can hold for non-ASCII bytes.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
/// A quality level by name (any letter case) or index; -1 when neither.
int QualityIndex(const std::string& v) {
  const std::vector<std::string> names = QualitySettings::names();
  long long n;
  // A word that parses as a number is settled here as an index and is never tried as a name; with
  // six levels, 5 is accepted while 6 and -1 both give -1.
  if (ParseInt(v, n)) return n >= 0 && n < static_cast<long long>(names.size()) ? static_cast<int>(n) : -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (SameLetters(v, names[i])) return static_cast<int>(i);
  return -1;
}
std::string QualityNames() {
  std::string out;
  const std::vector<std::string> names = QualitySettings::names();
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + std::to_string(i) + " \"" + names[i] + "\"";
  return out;
}
}  // namespace

std::string CommandLine::Usage() {
  return "usage: djdrive [options]\n"
         "       djdrive [--prefs PATH] prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n"
         "\n"
         "options:\n"
         "  --headless          run with no window, GPU or sound card, at a fixed frame time\n"
         "  --fps N             frame rate of a headless run (default 60)\n"
         "  --scene NAME        start in scene NAME instead of the first scene of the build list\n"
         "  --frames N          quit cleanly after N frames\n"
         "  --seconds S         quit cleanly after S seconds of unscaled time since start\n"
         "  --prefs PATH        use the preference store at PATH\n"
         "  --log PATH          also write the log to PATH\n"
         "  --dump PATH         write the state of the loaded scenes to PATH at exit (JSON)\n"
         "  --seed N            seed the game's random numbers\n"
         "  --input FILE        play the scripted input timeline in FILE (JSON)\n"
         "  --screenshot FILE   save the last rendered frame as PNG at exit\n"
         "  --audio-out FILE    write everything the game played to a WAV file\n"
         "  --record FILE       record the player vehicle and save the recording to FILE at exit\n"
         "  --replay FILE       play the recording in FILE back on the player vehicle\n"
         "  --size WxH          window or frame size in pixels (default 1280x720)\n"
         "  --fullscreen        start in fullscreen\n"
         "  --quality LEVEL     start at a quality level, by name (\"Very Low\" .. \"Ultra\") or index 0..5\n"
         "  --help              show this text\n";
}

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine c;
  if (!args.empty() && args[0] == "prefs") {
    // A lone prefs leaves an empty but present list, which main still treats as the command.
    c.prefsCommand = std::vector<std::string>(args.begin() + 1, args.end());
    return c;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      // A following word that starts with -- counts as a missing value, so --log --headless fails
      // instead of logging to a file called --headless. A single dash passes, so -5 reaches the
      // number checks.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      // Advancing i makes the loop skip the value; a still refers to the option's own word, which
      // the later comparisons rely on.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "prefs") {
      // "djdrive [--prefs PATH] prefs ...": the rest belongs to the command.
      c.prefsCommand = std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end());
      return c;
    }
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--fps" || a == "--frames" || a == "--seed") {
      long long n;
      // n is uninitialised until ParseInt succeeds, so the range tests must come after it. The
      // minimum of 1 keeps the 1.0 / fps frame time in Game finite, while a seed may be 0.
      if (!value(v) || !ParseInt(v, n) || n < (a == "--seed" ? 0 : 1) || n > (a == "--fps" ? 1000 : (1LL << 40)))
        return Result<CommandLine>::Fail(a + " needs a whole number" + (a == "--seed" ? "" : " greater than 0"));
      if (a == "--fps") c.fps = static_cast<int>(n);
      else if (a == "--frames") c.frames = n;
      else c.seed = static_cast<unsigned>(n);
    } else if (a == "--seconds") {
      double s;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return Result<CommandLine>::Fail("--seconds needs a number of seconds, 0 or more");
      c.seconds = s;
    } else if (a == "--size") {
      auto x = value(v) ? v.find('x') : std::string::npos;
      long long w, h;
      // For 1280x720 the x is at 4, giving 1280 and 720; 1280x720x2 fails because 720x2 is not a
      // whole number.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
          w > 16384 || h > 16384)
        return Result<CommandLine>::Fail("--size needs WIDTHxHEIGHT, for example 1280x720");
      c.width = static_cast<int>(w);
      c.height = static_cast<int>(h);
    } else if (a == "--quality") {
      int index = value(v) ? QualityIndex(v) : -1;
      if (index < 0) return Result<CommandLine>::Fail("--quality needs a level: " + QualityNames());
      c.quality = index;
    } else if (a == "--scene" || a == "--prefs" || a == "--log" || a == "--dump" || a == "--input" ||
               a == "--screenshot" || a == "--audio-out" || a == "--record" || a == "--replay") {
      if (!value(v) || v.empty()) return Result<CommandLine>::Fail(a + " needs a value");
      if (a == "--scene") c.scene = v;
      else if (a == "--prefs") c.prefs = v;
      else if (a == "--log") c.log = v;
      else if (a == "--dump") c.dump = v;
      else if (a == "--input") c.input = v;
      else if (a == "--screenshot") c.screenshot = v;
      else if (a == "--record") c.record = v;
      else if (a == "--replay") c.replay = v;
      else c.audioOut = v;
    } else {
      return Result<CommandLine>::Fail("unknown option '" + a + "'");
    }
  }
  return c;
}

}  // namespace dj
