// InputActionAsset: a set of action maps loaded from a bindings file (the game's
// "ZVK_InputActions" lives in assets/input/ZVK_InputActions.json), with the player's
// rebindings saved to <data home>/input-bindings.json and applied when the set loads.
// Every live set is evaluated in each input step and suspended while the application is
// unfocused or paused. Main thread only; do not destroy a set inside its own callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"
#include "platform/input/actions/InputActionMap.h"

namespace dj {

class InputActionAsset {
 public:
  using Json = nlohmann::ordered_json;

  explicit InputActionAsset(std::string name);
  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  /// Builds a set from the bindings format (see docs/ui-input.md). Structural errors
  /// fail with a message naming `source`; a bad binding path or kind logs one line and
  /// the rest loads.
  [[nodiscard]] static Result<std::unique_ptr<InputActionAsset>> FromJson(const Json& json, std::string_view source);
  [[nodiscard]] static Result<std::unique_ptr<InputActionAsset>> Load(const std::string& path);
  /// <assets>/input/<name>.json, then the player's saved rebindings of that set.
  [[nodiscard]] static Result<std::unique_ptr<InputActionAsset>> LoadNamed(std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
  InputActionMap& AddMap(std::string name);
  InputActionMap* FindActionMap(std::string_view name) const;
  /// "Throttle" (first map that has it) or "Vehicle/Throttle". Null when absent.
  InputAction* FindAction(std::string_view nameOrPath) const;
  /// Every action name the game knows, as "Throttle" and as "Vehicle/Throttle": those of
  /// the live sets and of the bindings files in <assets>/input/ (read now; files that do
  /// not parse add nothing). For checking names in scripts before any set is loaded.
  static std::vector<std::string> KnownActionNames();

  /// Enables or disables every map.
  void Enable();
  void Disable();
  /// True while any map is enabled (the owner's choice; focus loss does not change it).
  bool enabled() const;
  /// True while the application is unfocused or paused: actions read 0 and raise nothing.
  bool suspended() const { return suspended_; }

  // The player's rebindings.
  Json BindingOverridesToJson() const;
  /// Applies overrides; bad entries log one line each and are skipped.
  void ApplyBindingOverrides(const Json& overrides, std::string_view source);
  void RemoveAllBindingOverrides();
  /// Writes this set's overrides into the file (other sets' entries are kept), atomically.
  Status SaveBindingOverrides(const std::string& path = DefaultOverridesPath()) const;
  /// A missing file is not an error (nothing to apply).
  Status LoadBindingOverrides(const std::string& path = DefaultOverridesPath());
  /// <data home>/input-bindings.json
  static std::string DefaultOverridesPath();

  // Driven by InputModule.
  /// Evaluates every live set (start of each frame, after devices are read).
  static void UpdateAll(int64_t frame);
  /// Suspends or resumes every live set (focus and pause); sets created while suspended
  /// start suspended.
  static void SetAllSuspended(bool suspended);

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  bool suspended_ = false;
};

}  // namespace dj
