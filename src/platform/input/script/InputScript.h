// InputScript: a JSON timeline of input events played at given unscaled times since
// start (so a paused game still receives them), injected through the same queue as real
// devices. Format (docs/ui-input.md):
//   {"events": [{"t": 0.5, "key": "W", "down": true}, {"t": 1, "action": "Throttle", "value": 1},
//               {"t": 2, "click": "Canvas/PlayButton"},
//               {"t": 2, "touch": {"id": 0, "phase": "began", "x": 100, "y": 200}},
//               {"t": 2.1, "pointer": {"x": 100, "y": 200, "button": 0, "down": true}},
//               {"t": 3, "text": "DJ Rahul"}]}
// Positions are pixels from the bottom-left. A click presses the left mouse button at the
// centre of the named UI object and releases it on the next frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/math/Vector.h"
#include "platform/input/Touch.h"

namespace dj {

class InputScript {
 public:
  struct Event {
    enum class Kind { Key, Action, Click, Touch, Pointer, Text, Scroll, Focus };
    double t = 0;  ///< s of unscaled time since start
    Kind kind = Kind::Key;
    std::string name;  ///< key name, action name, click path or text
    bool down = false;
    bool hasButton = false;  ///< pointer: press or release `button`; else only move
    int button = 0;
    int64_t touchId = 0;
    Touch::Phase phase = Touch::Phase::Began;
    Vector2 position;
    Vector2 value;  ///< action value (1D in x), scroll steps
    int index = 0;  ///< position in the file, for messages
  };

  /// Where a click lands: the centre of a UI object's rectangle in screen pixels.
  struct ClickTarget {
    bool ok = false;
    Vector2 position;
    std::string error;  ///< why not ("no object 'Canvas/X'", "'Canvas/X' is hidden")
  };
  using ClickResolver = std::function<ClickTarget(std::string_view path)>;

  InputScript() = default;
  /// Reads a script file. A file that cannot be read or parsed fails; a bad event (an
  /// unknown key or action name among them; actions are those of the live sets and the
  /// bindings files, see InputActionAsset::KnownActionNames) logs one line naming its
  /// index and is skipped.
  [[nodiscard]] static Result<InputScript> Load(const std::string& path);
  [[nodiscard]] static Result<InputScript> Parse(std::string_view jsonText, std::string source);

  /// Injects every event due at `unscaledTime` (and a pending click release).
  void Update(double unscaledTime);
  bool finished() const { return next_ >= events_.size() && !releasePending_; }
  const std::vector<Event>& events() const { return events_; }
  const std::string& source() const { return source_; }
  /// Time of the last event (s).
  double duration() const { return events_.empty() ? 0 : events_.back().t; }

  /// The UI registers how a scene path becomes a click position (one resolver; null clears).
  static void SetClickResolver(ClickResolver resolver);

 private:
  void Inject(const Event& e);

  std::string source_;
  std::vector<Event> events_;
  size_t next_ = 0;
  bool releasePending_ = false;
  Vector2 releasePosition_;
};

}  // namespace dj
