// Scripted input: parsing the timeline and injecting its events when they fall due.
#include "platform/input/script/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/text/NearestNames.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/InputInjector.h"
#include "platform/input/KeyCode.h"

namespace dj {

namespace {
using Json = nlohmann::ordered_json;

// One resolver serves all scripts. It is created on first use and never destroyed, so it stays
// usable while other static objects are torn down at exit.
InputScript::ClickResolver& Resolver() {
  static auto* r = new InputScript::ClickResolver();
  return *r;
}

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  return buf;
}

bool ReadXY(const Json& j, Vector2& out) {
  // Each contains check must come before its lookup, because operator[] on a const object requires
  // the key to exist. `out` is written only when both numbers are there.
  if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) return false;
  out = {j["x"].get<float>(), j["y"].get<float>()};
  return true;
}

/// Fills `e` from one event object; returns the reason when the event is unusable.
/// `actions`: the known action names, sorted.
std::string ReadEvent(const Json& j, InputScript::Event& e, const std::vector<std::string>& actions) {
  using K = InputScript::Event::Kind;
  // An empty return means the event is usable. The kind is the first known member found in the
  // order tested below, so an object with both "key" and "action" becomes a key event.
  if (!j.is_object()) return "an event must be an object";
  if (!j.contains("t") || !j["t"].is_number()) return "missing \"t\" (seconds)";
  e.t = j["t"].get<double>();
  // Written as a negated comparison so that a NaN would be refused along with negative times.
  if (!(e.t >= 0)) return "\"t\" must be 0 or more";
  if (j.contains("key")) {
    if (!j["key"].is_string()) return "\"key\" must be an SDL key name";
    e.kind = K::Key;
    e.name = j["key"].get<std::string>();
    if (KeyNames::FromName(e.name) == KeyCode::None) return "unknown key name '" + e.name + "'";
    e.down = j.value("down", true);
    return {};
  }
  if (j.contains("action")) {
    if (!j["action"].is_string()) return "\"action\" must be an action name";
    e.kind = K::Action;
    e.name = j["action"].get<std::string>();
    // The binary search relies on the sorted list. An unknown name is reported with its nearest
    // matches, if there are any.
    if (!std::binary_search(actions.begin(), actions.end(), e.name)) {
      std::vector<std::string> nearest = NearestNames(e.name, actions);
      return "unknown action name '" + e.name + "'" + (nearest.empty() ? "" : " (nearest: " + JoinNames(nearest) + ")");
    }
    // The two branches differ in kind, so the result is a temporary copy that the const reference
    // keeps alive. A missing "value" counts as 1, a full press.
    const Json& v = j.contains("value") ? j["value"] : Json(1);
    // A number fills x and leaves y at 0, true and false become 1 and 0, and [0.5, -1] gives x 0.5
    // and y −1.
    if (v.is_number()) e.value = {v.get<float>(), 0};
    else if (v.is_boolean()) e.value = {v.get<bool>() ? 1.0f : 0.0f, 0};
    else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) e.value = {v[0].get<float>(), v[1].get<float>()};
    else return "\"value\" must be a number or [x, y]";
    return {};
  }
  if (j.contains("click")) {
    if (!j["click"].is_string() || j["click"].get<std::string>().empty()) return "\"click\" must be a scene path";
    e.kind = K::Click;
    e.name = j["click"].get<std::string>();
    return {};
  }
  if (j.contains("touch")) {
    const Json& t = j["touch"];
    e.kind = K::Touch;
    if (!ReadXY(t, e.position)) return "\"touch\" needs numbers \"x\" and \"y\"";
    // A missing or non-integer id becomes 0, so a script with a single finger can leave it out.
    e.touchId = t.contains("id") && t["id"].is_number_integer() ? t["id"].get<int64_t>() : 0;
    std::string phase = t.value("phase", "");
    if (phase == "began") e.phase = Touch::Phase::Began;
    else if (phase == "moved") e.phase = Touch::Phase::Moved;
    else if (phase == "stationary") e.phase = Touch::Phase::Stationary;
    else if (phase == "ended") e.phase = Touch::Phase::Ended;
    else if (phase == "canceled" || phase == "cancelled") e.phase = Touch::Phase::Canceled;
    else return "touch \"phase\" must be began, moved, stationary, ended or canceled";
    return {};
  }
  if (j.contains("pointer")) {
    const Json& p = j["pointer"];
    e.kind = K::Pointer;
    if (!ReadXY(p, e.position)) return "\"pointer\" needs numbers \"x\" and \"y\"";
    // "down" decides between a button event and a plain move; without it, "button" is not looked
    // at. With it, a missing or non-integer "button" means 0, the left one.
    if (p.contains("down")) {
      if (!p["down"].is_boolean()) return "pointer \"down\" must be true or false";
      e.hasButton = true;
      e.down = p["down"].get<bool>();
      e.button = p.contains("button") && p["button"].is_number_integer() ? p["button"].get<int>() : 0;
      if (e.button < 0 || e.button > 2) return "pointer \"button\" must be 0, 1 or 2";
    }
    return {};
  }
  if (j.contains("text")) {
    if (!j["text"].is_string()) return "\"text\" must be a text";
    e.kind = K::Text;
    e.name = j["text"].get<std::string>();
    return {};
  }
  if (j.contains("scroll")) {
    const Json& s = j["scroll"];
    e.kind = K::Scroll;
    // Each axis is optional and falls back to 0, so {"y": -1} scrolls vertically only.
    e.value = {s.is_object() && s.contains("x") && s["x"].is_number() ? s["x"].get<float>() : 0.0f,
               s.is_object() && s.contains("y") && s["y"].is_number() ? s["y"].get<float>() : 0.0f};
    return {};
  }
  if (j.contains("focus")) {
    if (!j["focus"].is_boolean()) return "\"focus\" must be true or false";
    e.kind = K::Focus;
    e.down = j["focus"].get<bool>();
    return {};
  }
  return "no known event (key, action, click, touch, pointer, text, scroll, focus)";
}

}  // namespace

Result<InputScript> InputScript::Load(const std::string& path) {
  // Binary mode hands the bytes to the parser without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<InputScript>::Fail("cannot open input script '" + path + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

Result<InputScript> InputScript::Parse(std::string_view text, std::string source) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line turns into a failed Result.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return Result<InputScript>::Fail("input script '" + source + "' is not valid JSON");
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    return Result<InputScript>::Fail("input script '" + source + "' needs an \"events\" list");
  InputScript script;
  // The name is moved only after the failures above have used it; from here on messages must read
  // script.source_.
  script.source_ = std::move(source);
  // Fetched once for the whole script, so every event is checked against the same list of names.
  const std::vector<std::string> actions = InputActionAsset::KnownActionNames();
  int index = 0;
  for (const Json& ej : j["events"]) {
    Event e;
    // Numbered before the event is checked, so skipped events count too and the index in a message
    // matches the place in the file.
    e.index = index++;
    std::string why = ReadEvent(ej, e, actions);
    if (!why.empty()) {
      Log::Error("Input", "Script '" + script.source_ + "' event " + std::to_string(e.index) + ": " + why + " (skipped)");
      continue;
    }
    script.events_.push_back(std::move(e));
  }
  // Update and duration() need ascending times. The sort is stable, so events with equal times
  // keep their file order, such as a key press followed by its release at the same t.
  std::stable_sort(script.events_.begin(), script.events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
  return script;
}

void InputScript::SetClickResolver(ClickResolver resolver) { Resolver() = std::move(resolver); }

void InputScript::Update(double now) {
  // The release of an earlier click goes out before anything else. With clicks A and B both due at
  // 2 s, one update presses A, the next releases A and holds B back through `released`, and the
  // third presses B.
  bool released = false;
  if (releasePending_) {
    InputInjector::PointerButton(0, false, releasePosition_);
    releasePending_ = false;
    released = true;
  }
  // Everything that has fallen due goes out in one call, so a long frame may inject several
  // events. A click held back by the break also holds back the events behind it, which keeps the
  // timeline in order.
  while (next_ < events_.size() && events_[next_].t <= now) {
    // Another click waits until the previous one has been released for a frame, so each
    // press and release lands in a frame of its own.
    if (events_[next_].kind == Event::Kind::Click && (releasePending_ || released)) break;
    Inject(events_[next_]);
    // The script moves on whatever Inject did, so a click whose target was not found is logged
    // once and not retried.
    ++next_;
  }
}

void InputScript::Inject(const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::Key:
      InputInjector::Key(e.name, e.down);
      break;
    case K::Action:
      InputInjector::ActionValue(e.name, e.value);
      break;
    case K::Click: {
      ClickTarget target;
      // The path is resolved when the click falls due, not when the script is parsed, so the
      // object only has to exist by then.
      if (Resolver()) target = Resolver()(e.name);
      else target.error = "no UI is running to find it";
      if (!target.ok) {
        Log::Error("Input", "Script '" + source_ + "': click on '" + e.name + "' at " + Seconds(e.t) + " s: " + target.error);
        break;
      }
      // The move comes before the press, so the pointer is already over the target when the button
      // goes down.
      InputInjector::PointerMove(target.position);
      InputInjector::PointerButton(0, true, target.position);
      releasePending_ = true;
      // Update releases at this stored position without resolving the path again, so press and
      // release share one point even if the object moves in between.
      releasePosition_ = target.position;
      break;
    }
    case K::Touch:
      InputInjector::Touch(e.touchId, e.phase, e.position);
      break;
    case K::Pointer:
      // The button event carries its own position, so no separate move is sent.
      if (e.hasButton) InputInjector::PointerButton(e.button, e.down, e.position);
      else InputInjector::PointerMove(e.position);
      break;
    case K::Text:
      InputInjector::Text(e.name);
      break;
    case K::Scroll:
      InputInjector::Scroll(e.value);
      break;
    case K::Focus:
      InputInjector::Focus(e.down);
      break;
  }
}

}  // namespace dj
