// KeyBindingStore: primary keys of actions in the preference store.
#include "platform/input/actions/KeyBindingStore.h"

#include "platform/core/Log.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/input/actions/InputAction.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/actions/InputActionMap.h"

namespace dj {

namespace {
// IsKeyPath tests for this prefix, and CurrentKey cuts it off again: "key:W" leaves "W". Apply and
// Store put it back in front of a key name.
constexpr std::string_view kKeyPath = "key:";

// compare clamps the length, so a path shorter than the prefix, or an empty one, simply does not
// match.
bool IsKeyPath(const std::string& path) { return path.compare(0, kKeyPath.size(), kKeyPath) == 0; }

/// Parts of the primary binding: −1 for a simple binding, else 0..partCount−1.
bool PartFits(const InputBinding& b, int part) {
  return b.composite == InputBinding::Composite::None ? part == -1 : part >= 0 && part < b.partCount();
}

template <class F> void ForEachAction(const InputActionAsset& set, F&& f) {
  for (const auto& map : set.maps())
    for (const auto& action : map->actions()) f(*action);
}
}  // namespace

// Looks at the loaded paths, not the overridden ones, so the index stays the same after a
// rebinding and the preference keys with it. A composite is judged by its first part alone.
int KeyBindingStore::PrimaryBinding(const InputAction& action) {
  const auto& bindings = action.bindings();
  for (size_t i = 0; i < bindings.size(); ++i) {
    const InputBinding& b = bindings[i];
    if (IsKeyPath(b.composite == InputBinding::Composite::None ? b.path : b.partPaths[0])) return static_cast<int>(i);
  }
  return -1;
}

std::string KeyBindingStore::PrefKey(const InputAction& action, int part) {
  std::string key = std::string(kPrefix) + action.fullName();
  const int index = PrimaryBinding(action);
  if (part >= 0 && index >= 0) key += std::string("_") + action.bindings()[index].PartName(part);
  return key;
}

KeyCode KeyBindingStore::CurrentKey(const InputAction& action, int part) {
  const int index = PrimaryBinding(action);
  // The part is checked before effectivePath sees it: a simple binding takes only −1, a composite
  // with two parts only 0 or 1.
  if (index < 0 || !PartFits(action.bindings()[index], part)) return KeyCode::None;
  const std::string& path = action.bindings()[index].effectivePath(part);
  // The effective path includes overrides, so a primary binding moved to another device gives None
  // here.
  return IsKeyPath(path) ? KeyNames::FromName(std::string_view(path).substr(kKeyPath.size())) : KeyCode::None;
}

void KeyBindingStore::Apply(InputActionAsset& set) {
  for (const auto& map : set.maps())
    for (const auto& a : map->actions()) {
      InputAction& action = *a;
      const int index = PrimaryBinding(action);
      if (index < 0) continue;
      const InputBinding& b = action.bindings()[index];
      // A simple binding runs the loop once with part −1; a composite with two parts runs it for 0
      // and 1.
      const int first = b.composite == InputBinding::Composite::None ? -1 : 0;
      const int last = b.composite == InputBinding::Composite::None ? -1 : b.partCount() - 1;
      for (int part = first; part <= last; ++part) {
        const std::string pref = PrefKey(action, part);
        if (!Prefs::HasKey(pref)) continue;
        const std::string name = Prefs::GetString(pref);
        const KeyCode key = KeyNames::FromName(name);
        if (key == KeyCode::None) {
          Log::Warning("Input", "preference '" + pref + "' holds no key name ('" + name + "'); keeping " +
                                    b.effectivePath(part));
          continue;
        }
        // The path is built from the name KeyNames gives for the key, not from the stored text.
        action.ApplyBindingOverride(index, std::string(kKeyPath) + KeyNames::Name(key), part);
      }
    }
}

bool KeyBindingStore::Store(InputAction& action, int part, KeyCode key) {
  const int index = PrimaryBinding(action);
  const std::string name = KeyNames::Name(key);
  // A key without a name is refused, since its path would be a bare "key:".
  if (index < 0 || name.empty() || !PartFits(action.bindings()[index], part)) return false;
  // The override goes first, so a refused one leaves the preference store untouched.
  if (!action.ApplyBindingOverride(index, std::string(kKeyPath) + name, part)) return false;
  Prefs::SetString(PrefKey(action, part), name);
  return true;
}

void KeyBindingStore::ForgetAll(const InputActionAsset& set) {
  ForEachAction(set, [](const InputAction& action) {
    const int index = PrimaryBinding(action);
    if (index < 0) return;
    const int parts = action.bindings()[index].partCount();
    // A simple binding counts zero parts, so its one key is deleted here and the loop below does
    // nothing.
    if (parts == 0) Prefs::DeleteKey(PrefKey(action, -1));
    for (int part = 0; part < parts; ++part) Prefs::DeleteKey(PrefKey(action, part));
  });
}

void KeyBindingStore::Reload(InputActionAsset& set) {
  set.RemoveAllBindingOverrides();
  Status s = set.LoadBindingOverrides();
  // A failed load is only logged; the stored keys are still applied on top of the file's bindings.
  if (!s) Log::Error("Input", "saved rebindings not applied: " + s.error());
  Apply(set);
}

}  // namespace dj
