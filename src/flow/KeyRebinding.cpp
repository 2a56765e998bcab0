// KeyRebinding: key capture, the swap-or-refuse rule, and the navigator hand-over.
#include "flow/KeyRebinding.h"

#include <array>

#include "flow/MenuNavigator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/actions/InputAction.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/actions/InputActionMap.h"
#include "platform/input/actions/KeyBindingStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#if DJ_FLOW_REAL_VEHICLE
#include "vehicle/controls/ZVK_InputManager.h"
#endif

namespace dj {

// Captures one key press for a chosen row and moves that row's binding to it, trading keys with
// another row or refusing a key used elsewhere. Awake loads the action set that the other steps
// work on; Listen then marks a row, and Update waits for a later frame's key and passes it to
// Assign. ActionOf is the shared gate from a row to its binding. Results go through ShowMessage,
// which also redraws the key labels. The menu navigator is switched off during capture and back on
// a frame later, so menu and capture never read the same press.
DJ_REGISTER_NESTED_RECORD(KeyRebinding, Row, "KeyRebinding.Row") {
  using T = KeyRebinding::Row;
  t.Field("action", &T::action);
  t.Field("part", &T::part);
  t.Field("title", &T::title);
  t.Field("keyText", &T::keyText);
}

DJ_REGISTER(KeyRebinding) {
  t.Field("rows", &KeyRebinding::rows);
  t.Field("page", &KeyRebinding::page);
  t.Field("messageText", &KeyRebinding::messageText);
  t.Field("navigator", &KeyRebinding::navigator);
  t.Field("backButton", &KeyRebinding::backButton);
  t.State("listening", &KeyRebinding::listening);
  t.State("message", &KeyRebinding::message);
  t.Method("Listen", &KeyRebinding::Listen);
  t.Method("CancelListening", &KeyRebinding::CancelListening);
  t.Method("ResetToDefaults", &KeyRebinding::ResetToDefaults);
}

namespace {

constexpr const char* kActionSet = "ZVK_InputActions";

// Keys a player may choose. Escape is not among them: it cancels (and pauses a level).
constexpr auto kChoosable = [] {
  // Filled at compile time: 26 letters, 10 digits, 48 named keys and 12 function keys make 96, and
  // the last 8 slots become None, which Update skips. Adding more than 8 keys needs a larger
  // array, or the build fails.
  std::array<KeyCode, 104> keys{};
  size_t n = 0;
  for (int c = 'a'; c <= 'z'; ++c) keys[n++] = static_cast<KeyCode>(c);
  for (int c = '0'; c <= '9'; ++c) keys[n++] = static_cast<KeyCode>(c);
  for (KeyCode k : {KeyCode::Space, KeyCode::Return, KeyCode::Tab, KeyCode::Backspace, KeyCode::Delete,
                    KeyCode::Quote, KeyCode::Comma, KeyCode::Minus, KeyCode::Period, KeyCode::Slash,
                    KeyCode::Semicolon, KeyCode::Equals, KeyCode::LeftBracket, KeyCode::Backslash,
                    KeyCode::RightBracket, KeyCode::BackQuote, KeyCode::CapsLock, KeyCode::Insert, KeyCode::Home,
                    KeyCode::PageUp, KeyCode::End, KeyCode::PageDown, KeyCode::RightArrow, KeyCode::LeftArrow,
                    KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::KeypadDivide, KeyCode::KeypadMultiply,
                    KeyCode::KeypadMinus, KeyCode::KeypadPlus, KeyCode::KeypadEnter, KeyCode::Keypad1,
                    KeyCode::Keypad2, KeyCode::Keypad3, KeyCode::Keypad4, KeyCode::Keypad5, KeyCode::Keypad6,
                    KeyCode::Keypad7, KeyCode::Keypad8, KeyCode::Keypad9, KeyCode::Keypad0,
                    KeyCode::KeypadPeriod, KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::LeftAlt,
                    KeyCode::RightControl, KeyCode::RightShift, KeyCode::RightAlt})
    keys[n++] = k;
  for (int f = 0; f < 12; ++f) keys[n++] = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + f);
  for (; n < keys.size(); ++n) keys[n] = KeyCode::None;
  return keys;
}();

bool IsKey(const std::string& path, KeyCode key) {
  // The prefix test comes first, so substr(4) never runs on a path shorter than four characters.
  return path.compare(0, 4, "key:") == 0 && KeyNames::FromName(std::string_view(path).substr(4)) == key;
}

std::string NameOf(KeyCode key) {
  std::string name = KeyNames::Name(key);
  return name.empty() ? "-" : name;
}

}  // namespace

KeyRebinding::KeyRebinding() = default;
KeyRebinding::~KeyRebinding() = default;

void KeyRebinding::Awake() {
  auto loaded = InputActionAsset::LoadNamed(kActionSet);
  if (!loaded) {
    Log::Error("Flow", "KeyRebinding on '" + gameObject()->name() + "': " + loaded.error());
    // set_ stays empty, so ActionOf returns null for every row: labels show "-" and Listen does
    // nothing.
    return;
  }
  set_ = std::move(loaded.value());
}

void KeyRebinding::Start() {
  // Checks rows once so a misspelt action or part shows up in the log. A failed load was already
  // reported, hence the set_ condition.
  for (size_t i = 0; i < rows.size() && set_; ++i) {
    int part = -1;
    if (!ActionOf(rows[i], &part))
      Log::Warning("Flow", "KeyRebinding on '" + gameObject()->name() + "': row " + std::to_string(i) + " ('" +
                               rows[i].action + "' " + rows[i].part + ") names no key of " + kActionSet);
  }
  Refresh();
}

// Finds the row's action and the part of its primary binding, with part -1 meaning a binding
// without parts. `part` may be written even when null is returned, so callers test the action
// first.
InputAction* KeyRebinding::ActionOf(const Row& row, int* part) const {
  if (!set_) return nullptr;
  InputAction* action = set_->FindAction(row.action);
  if (!action) return nullptr;
  const int index = KeyBindingStore::PrimaryBinding(*action);
  if (index < 0) return nullptr;
  const InputBinding& b = action->bindings()[index];
  *part = row.part.empty() ? -1 : b.PartIndex(row.part);
  // A binding with parts needs a part index, and one without needs -1. A row with an empty part on
  // a two-part binding is therefore refused.
  if ((b.partCount() == 0) != (*part < 0)) return nullptr;
  return action;
}

void KeyRebinding::Listen(int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) {
    Log::Warning("Flow", "KeyRebinding.Listen: no row " + std::to_string(index));
    return;
  }
  int part = -1;
  if (!ActionOf(rows[index], &part)) return;
  // Set before ShowMessage, whose Refresh writes "Press a key" on the row equal to listening.
  listening = index;
  listenFrame_ = Time::frameCount();  // the key or click that chose the row is not the answer
  // Drops a resume still pending from an earlier answer, which would wake the navigator in the
  // middle of this capture.
  resumeNavigator_ = false;
  PauseNavigator(true);
  ShowMessage("Press a key for " + rows[index].title + " (Escape cancels)");
}

void KeyRebinding::CancelListening() {
  if (listening < 0) return;
  const Row& row = rows[listening];
  int part = -1;
  InputAction* action = ActionOf(row, &part);
  // Cleared before the message so that Refresh puts the key's name back on the label.
  listening = -1;
  resumeNavigator_ = true;
  ShowMessage(row.title + " keeps " + NameOf(action ? KeyBindingStore::CurrentKey(*action, part) : KeyCode::None));
}

// Returns true when the row ends up on `key`, including when it was there already, and false when
// nothing was changed. Rows are searched before the full set, because a clash with another row can
// be solved by a swap.
bool KeyRebinding::Assign(int index, KeyCode key) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return false;
  const Row& row = rows[index];
  int part = -1;
  InputAction* action = ActionOf(row, &part);
  if (!action || KeyNames::Name(key).empty()) return false;
  // Read before any Store, since the swap hands this key to the other row: with A on W and B on S,
  // giving S to A leaves B on W.
  const KeyCode old = KeyBindingStore::CurrentKey(*action, part);
  const std::string name = NameOf(key);
  if (key == old) {
    ShowMessage(row.title + " stays on " + name);
    return true;
  }
  // Another row's key: the two rows trade keys.
  for (size_t j = 0; j < rows.size(); ++j) {
    int otherPart = -1;
    InputAction* other = j == static_cast<size_t>(index) ? nullptr : ActionOf(rows[j], &otherPart);
    if (!other || KeyBindingStore::CurrentKey(*other, otherPart) != key) continue;
    // The scan below then meets the other row's binding and names it in the refusal.
    if (old == KeyCode::None) break;  // nothing to give back: refused below
    KeyBindingStore::Store(*other, otherPart, old);
    KeyBindingStore::Store(*action, part, key);
    ReloadLiveSets();
    ShowMessage(row.title + ": " + name + ". " + rows[j].title + " takes " + NameOf(old) + " (swapped)");
    return true;
  }
  // Any other binding on that key is refused: a second key (the arrows, the right-hand
  // Shift and Ctrl, the row's own second key too), an action without a row. So every key
  // stays on one binding, and a swap never leaves two actions on one key.
  const int primary = KeyBindingStore::PrimaryBinding(*action);
  for (const auto& map : set_->maps())
    for (const auto& a : map->actions()) {
      const auto& bindings = a->bindings();
      for (size_t i = 0; i < bindings.size(); ++i) {
        const InputBinding& b = bindings[i];
        // A binding without parts gets one pass with p = -1; one with two parts gets p = 0 and 1.
        for (int p = b.partCount() ? 0 : -1; p < b.partCount(); ++p) {
          // Only the exact slot being rebound is exempt, so the other parts of the same binding
          // still count as users of the key.
          const bool self = a.get() == action && static_cast<int>(i) == primary && p == part;
          if (self || !IsKey(b.effectivePath(p), key)) continue;
          std::string user = a->name();
          for (const Row& r : rows)
            if (set_->FindAction(r.action) == a.get() && (r.part.empty() || b.PartIndex(r.part) == p)) user = r.title;
          ShowMessage(name + " is already used by " + user + ". Choose another key.");
          return false;
        }
      }
    }
  KeyBindingStore::Store(*action, part, key);
  ReloadLiveSets();
  ShowMessage(row.title + ": " + name);
  return true;
}

void KeyRebinding::ResetToDefaults() {
  if (!set_) return;
  // Ends a running capture too, so the next key press is not taken as an answer.
  listening = -1;
  resumeNavigator_ = true;
  // Stored keys are forgotten before both reloads, so neither set picks them up again.
  KeyBindingStore::ForgetAll(*set_);
  KeyBindingStore::Reload(*set_);
  ReloadLiveSets();
  ShowMessage("Default keys restored");
}

void KeyRebinding::ReloadLiveSets() {
#if DJ_FLOW_REAL_VEHICLE
  // The scene's own input manager (a showcase car, a test drive) uses the keys at once.
  if (ZVK_InputManager* manager = ZVK_InputManager::Existing())
    if (manager->inputActions) KeyBindingStore::Reload(*manager->inputActions);
#endif
}

void KeyRebinding::ShowMessage(std::string text) {
  message = std::move(text);
  Refresh();
}

// Redraws every label from the current bindings rather than just the changed one, because a swap
// alters two rows.
void KeyRebinding::Refresh() {
  for (size_t i = 0; i < rows.size(); ++i) {
    Text* label = rows[i].keyText.get();
    if (!label) continue;
    int part = -1;
    InputAction* action = ActionOf(rows[i], &part);
    label->text = static_cast<int>(i) == listening ? "Press a key"
                                                   : NameOf(action ? KeyBindingStore::CurrentKey(*action, part)
                                                                   : KeyCode::None);
  }
  if (Text* t = messageText.get()) t->text = message;
}

void KeyRebinding::PauseNavigator(bool paused) {
  // enabled() equal to `paused` means the navigator is in the wrong state; otherwise SetEnabled is
  // not called.
  if (MenuNavigator* nav = navigator.get())
    if (nav->enabled() == paused) nav->SetEnabled(!paused);
}

// Order matters: the page change is handled first, then a pending resume, then the capture. A
// resume requested further down therefore waits for the next frame's Update.
void KeyRebinding::Update() {
  const bool shown = !page || page->activeInHierarchy();
  // Acts only when visibility changes. Saving on every frame would overwrite the navigator's own
  // back button and panels with the page's.
  if (page && shown != pageShown_) {
    pageShown_ = shown;
    // While the page is up, Escape leaves it and the focus stays on its buttons (the
    // settings under it are still active).
    if (MenuNavigator* nav = navigator.get()) {
      if (shown) {
        savedBack_ = nav->backButton;
        savedPanels_ = nav->modalPanels;
        if (backButton) nav->backButton = backButton;
        nav->modalPanels = {page};
      } else {
        nav->backButton = savedBack_;
        nav->modalPanels = savedPanels_;
      }
    }
  }
  if (resumeNavigator_) {
    // A frame after the answer, so the navigator never reads the key that answered.
    resumeNavigator_ = false;
    PauseNavigator(false);
  }
  if (listening < 0) return;
  if (!shown) {
    // A page closed during capture would otherwise leave the row waiting and take a key meant for
    // something else.
    CancelListening();
    return;
  }
  if (Time::frameCount() <= listenFrame_) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    CancelListening();
    return;
  }
  // If two keys go down in one frame, the earlier in kChoosable wins: A beats Left Shift.
  for (KeyCode key : kChoosable) {
    if (key == KeyCode::None || !Input::GetKeyDown(key)) continue;
    const int row = listening;
    // Cleared before Assign, whose message redraws the labels and would still show "Press a key"
    // here.
    listening = -1;
    resumeNavigator_ = true;
    Assign(row, key);
    // Assign can return false without a message, and the label would then keep its prompt.
    Refresh();
    return;
  }
}

void KeyRebinding::OnDisable() {
  if (listening >= 0) listening = -1;
  // Done at once, since no further Update can be counted on to carry out a delayed resume.
  PauseNavigator(false);
  if (MenuNavigator* nav = navigator.get(); nav && pageShown_) {
    nav->backButton = savedBack_;
    nav->modalPanels = savedPanels_;
  }
  // Lets the next Update with the page up save and replace the navigator's settings afresh.
  pageShown_ = false;
}

}  // namespace dj
