// Action sets: the bindings file format, the player's saved rebindings, and the registry
// of live sets the input step evaluates.
#include "platform/input/actions/InputActionAsset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/actions/KeyBindingStore.h"

namespace dj {

namespace {

// Registry of the existing sets, filled by the constructor and emptied by the destructor. The
// vector is never deleted, so a set destroyed during program exit can still remove itself.
std::vector<InputActionAsset*>& Live() {
  static auto* v = new std::vector<InputActionAsset*>();
  return *v;
}
// The current suspension state, kept apart from the sets so that one created while input is
// suspended starts out suspended.
bool& GlobalSuspended() {
  static bool s = false;
  return s;
}

Result<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot open '" + path + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Leaves out unchanged when the value isn't a number, so the caller's default survives.
bool ReadNumber(const InputActionAsset::Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

/// Reads one binding's fields; logs (with `where`) and returns false when it is unusable.
bool ReadBinding(const InputActionAsset::Json& j, InputBinding& b, const std::string& where) {
  if (!j.is_object()) {
    Log::Error("Input", where + ": a binding must be an object");
    return false;
  }
  std::string composite = j.value("composite", "");
  if (composite.empty()) {
    if (!j.contains("path") || !j["path"].is_string()) {
      Log::Error("Input", where + ": a binding needs a \"path\" or a \"composite\"");
      return false;
    }
    b.path = j["path"].get<std::string>();
  } else if (composite == "axis" || composite == "2d") {
    b.composite = composite == "axis" ? InputBinding::Composite::Axis : InputBinding::Composite::Vector2;
    // A missing part keeps its empty path, and a part of the wrong type is logged and skipped. The
    // composite stays usable with the parts that remain.
    for (int i = 0; i < b.partCount(); ++i) {
      const char* part = b.PartName(i);
      if (j.contains(part) && j[part].is_string()) b.partPaths[i] = j[part].get<std::string>();
      else if (j.contains(part)) Log::Error("Input", where + ": \"" + part + "\" must be a path text");
    }
  } else {
    Log::Error("Input", where + ": unknown composite '" + composite + "' (expected axis or 2d)");
    return false;
  }
  b.group = j.value("group", "");
  float f = 0;
  // Kept below 1: a file value of 1 becomes 0.99.
  if (j.contains("deadzone") && ReadNumber(j["deadzone"], f)) b.deadzone = std::clamp(f, 0.0f, 0.99f);
  if (j.contains("scale")) {
    const auto& s = j["scale"];
    // One number scales both axes, while a pair such as [1, 0.5] scales them separately.
    if (ReadNumber(s, f)) b.scale = {f, f};
    else if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number()) b.scale = {s[0].get<float>(), s[1].get<float>()};
    else Log::Error("Input", where + ": \"scale\" must be a number or [x, y]");
  }
  // The three switches can only turn inversion on, so "invert": true with "invertX": false still
  // inverts both axes.
  if (j.value("invert", false)) b.invertX = b.invertY = true;
  if (j.value("invertX", false)) b.invertX = true;
  if (j.value("invertY", false)) b.invertY = true;
  // The range is switched on when both ends are numbers; otherwise the error is logged and the
  // binding goes on without it.
  auto range = [&](const char* key, bool& on, float& lo, float& hi) {
    if (!j.contains(key)) return;
    const auto& r = j[key];
    if (r.is_object() && r.contains("min") && r.contains("max") && r["min"].is_number() && r["max"].is_number()) {
      on = true;
      lo = r["min"].get<float>();
      hi = r["max"].get<float>();
    } else {
      Log::Error("Input", where + ": \"" + key + "\" must be {\"min\": number, \"max\": number}");
    }
  };
  range("normalize", b.normalize, b.normalizeMin, b.normalizeMax);
  range("clamp", b.clamp, b.clampMin, b.clampMax);
  return true;
}

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {
  suspended_ = GlobalSuspended();
  Live().push_back(this);
}

// UpdateAll looks in the registry before it touches a set, so a set must leave the registry when
// it dies.
InputActionAsset::~InputActionAsset() { std::erase(Live(), this); }

// Builds a set from parsed JSON with two levels of strictness. A broken outline, such as a map
// without a name, fails the whole load, while a bad binding or a duplicate action is logged and
// the rest is kept. On failure the half-built set is destroyed and so leaves the registry again.
Result<std::unique_ptr<InputActionAsset>> InputActionAsset::FromJson(const Json& j, std::string_view source) {
  using R = Result<std::unique_ptr<InputActionAsset>>;
  const std::string src(source);
  if (!j.is_object()) return R::Fail(src + ": the bindings file must hold an object");
  if (!j.contains("name") || !j["name"].is_string()) return R::Fail(src + ": missing \"name\"");
  if (!j.contains("maps") || !j["maps"].is_array()) return R::Fail(src + ": missing \"maps\" list");
  auto asset = std::make_unique<InputActionAsset>(j["name"].get<std::string>());
  for (const Json& m : j["maps"]) {
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string())
      return R::Fail(src + ": every map needs a \"name\"");
    // AddMap returns the existing map for a repeated name, so two entries with one name are
    // merged.
    InputActionMap& map = asset->AddMap(m["name"].get<std::string>());
    if (!m.contains("actions")) continue;
    if (!m["actions"].is_array()) return R::Fail(src + ": map '" + map.name() + "': \"actions\" must be a list");
    for (const Json& a : m["actions"]) {
      if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
        return R::Fail(src + ": map '" + map.name() + "': every action needs a \"name\"");
      std::string name = a["name"].get<std::string>();
      std::string where = src + ": " + map.name() + "/" + name;
      InputAction::Kind kind = InputAction::Kind::Button;
      std::string kindName = a.value("kind", "button");
      if (!EnumParse(kindName, kind)) Log::Error("Input", where + ": unknown kind '" + kindName + "', using button");
      if (map.FindAction(name)) {
        Log::Error("Input", where + ": duplicate action, ignored");
        continue;
      }
      InputAction& action = map.AddAction(name, kind);
      // The floor of 0.01 matters for release: it puts the release point at 0.0075, above zero, so
      // a control at rest counts as released.
      if (a.contains("pressPoint") && a["pressPoint"].is_number())
        action.pressPoint = std::clamp(a["pressPoint"].get<float>(), 0.01f, 1.0f);
      if (!a.contains("bindings")) continue;
      if (!a["bindings"].is_array()) {
        Log::Error("Input", where + ": \"bindings\" must be a list");
        continue;
      }
      int index = 0;
      for (const Json& bj : a["bindings"]) {
        InputBinding b;
        // The number in the message counts entries in the file, including those skipped as
        // unusable.
        std::string bwhere = where + " binding " + std::to_string(index++);
        if (!ReadBinding(bj, b, bwhere)) continue;
        std::string error;
        if (!b.Resolve(&error)) Log::Error("Input", bwhere + ": " + error);
        // Stored even when Resolve failed, as in InputAction::AddBinding. Pushing directly lets
        // the error above name the file and entry.
        action.bindings().push_back(std::move(b));
      }
    }
  }
  return R(std::move(asset));
}

Result<std::unique_ptr<InputActionAsset>> InputActionAsset::Load(const std::string& path) {
  using R = Result<std::unique_ptr<InputActionAsset>>;
  auto text = ReadFile(path);
  if (!text) return R::Fail(text.error());
  // The last argument turns exceptions off, so bad text comes back as a discarded value, which is
  // tested next.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return R::Fail("'" + path + "' is not valid JSON");
  return FromJson(j, path);
}

// Loads a set by file name and then lays the player's changes over it. Neither a differing set
// name nor unreadable rebindings fail the load; both are logged and the set is still returned.
Result<std::unique_ptr<InputActionAsset>> InputActionAsset::LoadNamed(std::string_view name) {
  auto r = Load(Paths::assets() + "/input/" + std::string(name) + ".json");
  if (!r) return r;
  if ((*r)->name() != name)
    Log::Warning("Input", "bindings file for '" + std::string(name) + "' names its set '" + (*r)->name() + "'");
  // Saved rebindings are looked up under the name inside the file, not the file name. They must be
  // applied before the preference store, because the later of the two replaces the earlier.
  Status s = (*r)->LoadBindingOverrides();
  if (!s) Log::Error("Input", "saved rebindings not applied: " + s.error());
  KeyBindingStore::Apply(**r);  // the player's keys from the preference store win
  return r;
}

namespace {
/// "Action" and "Map/Action" of every action in the bindings files of `folder`.
std::vector<std::string> ActionNamesInFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that can't be opened yields no entries instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    auto text = ReadFile(entry.path().string());
    if (!text) continue;
    InputActionAsset::Json j = InputActionAsset::Json::parse(*text, nullptr, false);
    // Also drops text that failed to parse, since a discarded value isn't an object. Files and
    // entries with faults are passed over without a message here.
    if (!j.is_object() || !j.contains("maps") || !j["maps"].is_array()) continue;
    for (const auto& m : j["maps"]) {
      if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) continue;
      if (!m.contains("actions") || !m["actions"].is_array()) continue;
      const std::string map = m["name"].get<std::string>();
      for (const auto& a : m["actions"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) continue;
        names.push_back(a["name"].get<std::string>());
        // names.back() is still the plain action name when the joined text is built, so "Look" in
        // map "Car" adds "Look" and then "Car/Look".
        names.push_back(map + "/" + names.back());
      }
    }
  }
  return names;
}
}  // namespace

std::vector<std::string> InputActionAsset::KnownActionNames() {
  // The files are read once per assets folder: scripts are parsed often (tests, the
  // fuzzer) and the files do not change while the game runs.
  static std::string readFrom;
  static std::vector<std::string> fromFiles;
  const std::string folder = Paths::assets() + "/input";
  if (folder != readFrom) {
    readFrom = folder;
    fromFiles = ActionNamesInFiles(folder);
  }
  // Works on a copy so that the cached file names stay free of names from live sets, which are
  // gathered anew on each call.
  std::vector<std::string> names = fromFiles;
  for (const InputActionAsset* set : Live())
    for (const auto& m : set->maps())
      for (const auto& a : m->actions()) {
        names.push_back(a->name());
        names.push_back(a->fullName());
      }
  // unique removes neighbouring duplicates, so the names must be sorted first. A set that is both
  // loaded and on disk contributes its names twice.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Map names are unique within a set, and asking for an existing one returns it. Maps are held by
// pointer, so references to them stay valid as the list grows.
InputActionMap& InputActionAsset::AddMap(std::string name) {
  if (InputActionMap* m = FindActionMap(name)) return *m;
  maps_.push_back(std::make_unique<InputActionMap>(std::move(name), this));
  return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
  for (const auto& m : maps_)
    if (m->name() == name) return m.get();
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
  // Action names may hold a slash themselves ("Start/Stop Engine"): a map prefix is tried
  // first, then the whole text as an action name.
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // The split is at the first slash: "Car/Start/Stop Engine" looks in map "Car" for "Start/Stop
    // Engine". A plain "Start/Stop Engine" finds no map called "Start" and falls through to the
    // search below.
    if (InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash)))
      if (InputAction* a = m->FindAction(nameOrPath.substr(slash + 1))) return a;
  }
  // When several maps hold the same action name, the map added first wins.
  for (const auto& m : maps_)
    if (InputAction* a = m->FindAction(nameOrPath)) return a;
  return nullptr;
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

// One enabled map is enough, and a set without maps counts as disabled.
bool InputActionAsset::enabled() const {
  return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// Lists just the bindings the player changed, one entry per changed path. Entries use the full
// action name and the position in bindings(), so reordering an action's bindings makes saved
// entries refer to different ones.
InputActionAsset::Json InputActionAsset::BindingOverridesToJson() const {
  Json list = Json::array();
  for (const auto& m : maps_)
    for (const auto& a : m->actions())
      for (size_t i = 0; i < a->bindings().size(); ++i) {
        const InputBinding& b = a->bindings()[i];
        auto add = [&](const std::string& path, const char* part) {
          Json e = Json::object();
          e["action"] = a->fullName();
          e["binding"] = i;
          // Present for composite parts alone; ApplyBindingOverrides reads its absence as the
          // whole binding.
          if (*part) e["part"] = part;
          e["path"] = path;
          list.push_back(std::move(e));
        };
        if (!b.overridePath.empty()) add(b.overridePath, "");
        for (int p = 0; p < b.partCount(); ++p)
          if (!b.partOverrides[p].empty()) add(b.partOverrides[p], b.PartName(p));
      }
  return list;
}

// Lays entries over the current overrides without clearing them first, so bindings that aren't
// listed keep theirs and a later entry for the same binding wins. A bad entry is logged and the
// rest still apply.
void InputActionAsset::ApplyBindingOverrides(const Json& overrides, std::string_view source) {
  const std::string src(source);
  if (!overrides.is_array()) {
    Log::Error("Input", src + ": rebindings of '" + name_ + "' must be a list");
    return;
  }
  for (const Json& e : overrides) {
    if (!e.is_object() || !e.contains("action") || !e["action"].is_string() || !e.contains("binding") ||
        !e["binding"].is_number_integer() || !e.contains("path") || !e["path"].is_string()) {
      Log::Error("Input", src + ": a rebinding needs \"action\", \"binding\" and \"path\"");
      continue;
    }
    std::string actionName = e["action"].get<std::string>();
    InputAction* a = FindAction(actionName);
    if (!a) {
      Log::Error("Input", src + ": rebinding of unknown action '" + actionName + "'");
      continue;
    }
    int index = e["binding"].get<int>();
    int part = -1;
    // The part name can be looked up only with a valid index. With a bad one, part stays -1 and
    // ApplyBindingOverride below refuses the index, which logs the error.
    if (e.contains("part") && e["part"].is_string() && index >= 0 && index < static_cast<int>(a->bindings().size())) {
      part = a->bindings()[index].PartIndex(e["part"].get<std::string>());
      if (part < 0) {
        Log::Error("Input", src + ": " + actionName + ": unknown part '" + e["part"].get<std::string>() + "'");
        continue;
      }
    }
    if (!a->ApplyBindingOverride(index, e["path"].get<std::string>(), part))
      Log::Error("Input", src + ": " + actionName + ": cannot rebind binding " + std::to_string(index) + " to '" +
                              e["path"].get<std::string>() + "'");
  }
}

void InputActionAsset::RemoveAllBindingOverrides() {
  for (auto& m : maps_)
    for (auto& a : m->actions()) a->RemoveAllBindingOverrides();
}

std::string InputActionAsset::DefaultOverridesPath() { return Paths::dataHome() + "/input-bindings.json"; }

Status InputActionAsset::SaveBindingOverrides(const std::string& path) const {
  namespace fs = std::filesystem;
  Json file = Json::object();
  // Starts from the existing file because it holds the rebindings of other sets too; just this
  // set's entry is replaced.
  if (auto text = ReadFile(path)) {
    Json old = Json::parse(*text, nullptr, false);
    if (old.is_object()) file = std::move(old);  // a damaged file is replaced
  }
  file["version"] = 1;
  if (!file.contains("sets") || !file["sets"].is_object()) file["sets"] = Json::object();
  file["sets"][name_] = BindingOverridesToJson();
  std::error_code ec;
  fs::path p(path);
  // The error code isn't looked at here: if the folder is missing, opening the temporary file
  // fails and is reported.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // Writes to a neighbouring file and renames it over the old one, so a write that fails halfway
  // leaves the previous rebindings intact.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Fail("cannot write '" + tmp + "'");
    out << file.dump(2) << '\n';
    // Flushing before the check brings out errors of buffered writes, such as a full disk. The
    // block then closes the file before it is renamed.
    out.flush();
    if (!out) return Status::Fail("cannot write '" + tmp + "'");
  }
  fs::rename(tmp, p, ec);
  if (ec) return Status::Fail("cannot replace '" + path + "': " + ec.message());
  return Status::Ok();
}

Status InputActionAsset::LoadBindingOverrides(const std::string& path) {
  std::error_code ec;
  // No file means the player hasn't saved any rebindings, which is a success, as is a file without
  // an entry for this set.
  if (!std::filesystem::exists(path, ec)) return Status::Ok();
  auto text = ReadFile(path);
  if (!text) return Status::Fail(text.error());
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Status::Fail("'" + path + "' is not a rebindings file");
  if (!j.contains("sets") || !j["sets"].is_object()) return Status::Ok();
  auto it = j["sets"].find(name_);
  if (it == j["sets"].end()) return Status::Ok();
  // Faulty entries are logged inside the call and don't turn the result into a failure.
  ApplyBindingOverrides(*it, path);
  return Status::Ok();
}

// Evaluates the maps of the live sets for one frame. A set created by a callback isn't in the
// snapshot and gets its first update in a later call.
void InputActionAsset::UpdateAll(int64_t frame) {
  // A callback may create or destroy other sets: walk a snapshot and skip the gone ones.
  // The snapshot keeps its buffer between frames (an update from inside a callback gets
  // its own).
  static std::vector<InputActionAsset*> kept;
  static bool busy = false;
  std::vector<InputActionAsset*> own;
  // A nested call would overwrite the list the outer loop is walking, so it uses its own vector.
  // Only the outermost call clears busy.
  std::vector<InputActionAsset*>& snapshot = busy ? own : kept;
  const bool outer = !busy;
  busy = true;
  snapshot = Live();
  for (InputActionAsset* a : snapshot) {
    if (std::find(Live().begin(), Live().end(), a) == Live().end()) continue;
    for (auto& m : a->maps_) m->Update(frame, a->suspended_);
  }
  if (outer) busy = false;
}

// Sets the shared flag for sets created later and copies it into the existing ones. Actions in
// progress aren't cancelled here; that happens when UpdateAll next passes the flag to their maps.
void InputActionAsset::SetAllSuspended(bool suspended) {
  GlobalSuspended() = suspended;
  for (InputActionAsset* a : Live()) a->suspended_ = suspended;
}

}  // namespace dj
