// A group of actions enabled together.
#include "platform/input/actions/InputActionMap.h"

namespace dj {

InputActionMap::InputActionMap(std::string name, InputActionAsset* asset) : name_(std::move(name)), asset_(asset) {}

InputAction* InputActionMap::FindAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (a->name() == name) return a.get();
  return nullptr;
}

InputAction& InputActionMap::AddAction(std::string name, InputAction::Kind kind) {
  if (InputAction* a = FindAction(name)) return *a;
  actions_.push_back(std::make_unique<InputAction>(std::move(name), kind, this));
  return *actions_.back();
}

void InputActionMap::Enable() { enabled_ = true; }
void InputActionMap::Disable() {
  enabled_ = false;
  // Actions in progress end now, so a held "Look Back" does not stay on.
  for (const auto& a : actions_) a->Update(a->frame_, false);
}

void InputActionMap::Update(int64_t frame, bool suspended) {
  for (const auto& a : actions_) a->Update(frame, enabled_ && !suspended);
}

}  // namespace dj
