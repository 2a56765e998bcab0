// InputActionMap: a named group of actions ("Vehicle", "Camera", "Optional") enabled and
// disabled together.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/actions/InputAction.h"

namespace dj {

class InputActionAsset;

class InputActionMap {
 public:
  InputActionMap(std::string name, InputActionAsset* asset);
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  InputActionAsset* asset() const { return asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  /// Null when absent. Names are unique within a map.
  InputAction* FindAction(std::string_view name) const;
  /// Adds an action; an existing name returns the existing action unchanged.
  InputAction& AddAction(std::string name, InputAction::Kind kind);

  void Enable();
  /// Cancels actions in progress at once (their canceled callbacks run).
  void Disable();
  bool enabled() const { return enabled_; }

 private:
  friend class InputActionAsset;
  void Update(int64_t frame, bool suspended);

  std::string name_;
  InputActionAsset* asset_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  bool enabled_ = false;
};

}  // namespace dj
