// KeyBindingStore: the player's own keyboard keys, kept in the preference store. Each
// action, and each part of a composite (the two halves of an axis), has one primary key:
// its first binding on the keyboard. A stored string "KeyBinding_<map>/<action>" (for a
// part: "KeyBinding_<map>/<action>_<part>", e.g. "KeyBinding_Vehicle/Steering_negative")
// holds the SDL name of the key that replaces it. Sets loaded by name apply them after
// the rebindings file, so a stored key wins.
#pragma once

#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"

namespace dj {

class InputAction;
class InputActionAsset;

class KeyBindingStore {
 public:
  static constexpr std::string_view kPrefix = "KeyBinding_";

  /// Index of the action's first binding whose path (or first part's path) is a key, as
  /// loaded; −1 when it has none.
  static int PrimaryBinding(const InputAction& action);
  /// The preference key of (action, part); part −1 for a simple binding.
  static std::string PrefKey(const InputAction& action, int part);
  /// The key in effect on the primary binding (or its part); KeyCode::None when none.
  static KeyCode CurrentKey(const InputAction& action, int part);

  /// Applies every stored key of the set's actions. A value that names no key (or is not
  /// text) logs one warning naming the preference key, and that binding keeps its key.
  static void Apply(InputActionAsset& set);
  /// Stores `key` as the primary key of (action, part) and applies it to `action`.
  /// False (nothing stored) when the action has no primary key or the part is wrong.
  static bool Store(InputAction& action, int part, KeyCode key);
  /// Deletes every stored key of the set's actions.
  static void ForgetAll(const InputActionAsset& set);
  /// Back to the file's bindings, then the rebindings file, then the stored keys: what a
  /// fresh load of the set gives.
  static void Reload(InputActionAsset& set);
};

}  // namespace dj
