// The key rebinding page: rows show the keys in effect, a chosen key is stored and drives
// its action from then on (the scene's input manager at once, every later set as it
// loads), keys already in use are swapped or refused, reset restores the defaults, and
// waiting for a key keeps the menu navigator away from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "flow/KeyRebinding.h"
#include "flow/MenuNavigator.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "platform/input/actions/InputAction.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/actions/KeyBindingStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/ZVK_InputManager.h"

namespace dj::test {
namespace {

// Builds a small rebinding page in code and drives a KeyRebinding component through it, either by
// pressing row buttons and injecting keys or by calling Listen and Assign directly. MakePage must
// run before the helpers that read labels, since it fills the pointers they use. A preference
// meant to be in effect on the page is set before that call. Results are checked on the labels, in
// Prefs, and in action sets loaded afresh, so a change that only reached the screen would fail.
struct RowSpec {
  const char* action;
  const char* part;
  const char* title;
};
// Steering is one action with two keys, so its rows name a part; an empty part means the action
// has a single key to rebind. Expected label lists in the tests follow this order.
constexpr RowSpec kRows[] = {{"Vehicle/Throttle", "", "Throttle"},
                             {"Vehicle/Brake", "", "Brake"},
                             {"Vehicle/Steering", "negative", "Steering left"},
                             {"Vehicle/Steering", "positive", "Steering right"},
                             {"Vehicle/Gear Shift Up", "", "Gear up"},
                             {"Camera/Change Camera", "", "Change camera"}};
// Must stay in the order of kRows: the values index the rows and rowButtons, and the distance from
// kLeft serves as the steering part index.
enum { kThrottle, kBrake, kLeft, kRight, kGearUp, kCamera };

class KeyRebindingTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The real driving keys.
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    // The module is a fixture member registered by address, so TearDown has to take it out of the
    // engine before the fixture is destroyed.
    engine.AddModule(&input);
  }
  void TearDown() override {
    engine.RemoveModule(&input);
    FlowTest::TearDown();
  }

  /// The page: one button and key label per row, a message label, a back button.
  KeyRebinding* MakePage(bool withNavigator = false) {
    Scene& s = engine.activeScene();
    page = s.CreateObject("Page");
    SceneObject* flow = s.CreateObject("Flow");
    // Kept inactive while components are added and wired, so they come alive with rows, labels and
    // page already in place.
    flow->SetActive(false);
    rebinding = flow->AddComponent<KeyRebinding>();
    for (size_t i = 0; i < std::size(kRows); ++i) {
      SceneObject* row = s.CreateObject(kRows[i].title, &page->transform());
      row->transform().SetPosition({0, -50.0f * i, 0});
      auto* button = row->AddComponent<Button>();
      // The index is captured by value, as the loop variable is gone by the time the button is
      // pressed.
      button->onClick.AddListener([this, i] { rebinding->Listen(static_cast<int>(i)); });
      rowButtons.push_back(button);
      auto* label = s.CreateObject("Key", &row->transform())->AddComponent<Text>();
      rebinding->rows.push_back({kRows[i].action, kRows[i].part, kRows[i].title, label});
    }
    rebinding->page = page;
    rebinding->messageText = s.CreateObject("Message", &page->transform())->AddComponent<Text>();
    pageBack = s.CreateObject("Page Back", &page->transform())->AddComponent<Button>();
    pageBack->onClick.AddListener([this] { page->SetActive(false); });
    if (withNavigator) {
      sceneBack = s.CreateObject("Scene Back")->AddComponent<Button>();
      // Outside the page object, so hiding the page leaves this button available for a later
      // Escape.
      sceneBack->transform().SetPosition({-500, -500, 0});
      sceneBack->onClick.AddListener([this] { ++sceneBackPresses; });
      navigator = flow->AddComponent<MenuNavigator>();
      navigator->backButton = sceneBack;
      navigator->firstSelected = rowButtons[0];
      rebinding->navigator = navigator;
      rebinding->backButton = pageBack;
    }
    flow->SetActive(true);
    // One frame lets the component fill the labels; tests read them straight after this call.
    Frames(1);
    return rebinding;
  }
  // Press and release fall in separate frames, so the key is seen going down before it is seen
  // going up.
  void Tap(KeyCode key) {
    InputInjector::KeyDown(key);
    Frames(1);
    InputInjector::KeyUp(key);
    Frames(1);
  }
  std::string Shown(int row) { return rebinding->rows[row].keyText->text; }
  std::string Message() { return rebinding->messageText->text; }

  InputModule input;
  // The scene creates the objects behind these pointers; the fixture only refers to them. They are
  // null until MakePage runs, and the navigator and scene back button stay null unless asked for.
  SceneObject* page = nullptr;
  KeyRebinding* rebinding = nullptr;
  std::vector<Button*> rowButtons;
  Button* pageBack = nullptr;
  Button* sceneBack = nullptr;
  MenuNavigator* navigator = nullptr;
  int sceneBackPresses = 0;
};

TEST_F(KeyRebindingTest, RowsShowTheKeysInEffect) {
  // Stored before the page exists, so the Brake row must start with X instead of its default S.
  Prefs::SetString("KeyBinding_Vehicle/Brake", "X");
  MakePage();
  const std::vector<std::string> expected{"W", "X", "A", "D", "Left Shift", "C"};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Shown(static_cast<int>(i)), expected[i]) << kRows[i].title;
  EXPECT_EQ(FlowErrors(), "");
}

TEST_F(KeyRebindingTest, ChosenKeyIsStoredAndDrivesTheActionFromThenOn) {
  // Taken before the key changes, to show that an existing manager picks up the new key without
  // being recreated.
  ZVK_InputManager* manager = ZVK_InputManager::Instance();  // the scene's live input
  MakePage();
  rowButtons[kThrottle]->Press();
  EXPECT_EQ(Shown(kThrottle), "Press a key");
  Tap(KeyCode::J);
  EXPECT_EQ(rebinding->listening, -1);
  EXPECT_EQ(Shown(kThrottle), "J");
  EXPECT_EQ(Message(), "Throttle: J");
  EXPECT_EQ(Prefs::GetString("KeyBinding_Vehicle/Throttle"), "J");

  // The scene's input manager drives with it at once; W no longer does (Up still does).
  struct Case {
    KeyCode key;
    float throttle;
  };
  // Rebinding replaces the first key and leaves the second: J gives 1, W falls to 0, and Up still
  // gives 1.
  for (Case c : {Case{KeyCode::J, 1}, Case{KeyCode::W, 0}, Case{KeyCode::UpArrow, 1}}) {
    InputInjector::KeyDown(c.key);
    Frames(2);
    EXPECT_EQ(manager->inputs.throttleInput, c.throttle) << KeyNames::Name(c.key);
    // Released before the next case, or a held J would keep the throttle at 1 while W is tested.
    InputInjector::KeyUp(c.key);
    Frames(2);
  }

  // A set loaded later (the next scene, the next start) reads the stored key.
  auto later = InputActionAsset::LoadNamed("ZVK_InputActions");
  ASSERT_TRUE(later);
  EXPECT_EQ((*later)->FindAction("Throttle")->bindings()[0].effectivePath(), "key:J");
}

TEST_F(KeyRebindingTest, AKeyInUseIsSwappedWithItsRowOrRefused) {
  MakePage();
  struct Case {
    int row;
    KeyCode key;
    bool assigned;
    std::vector<std::string> shown;  // every row afterwards
    const char* message;
  };
  // A swap happens when the key is the one shown on another row: Brake takes W, so Throttle gets
  // S. Refusal covers keys that no row shows, whether they belong to an action without a row (T,
  // Right Ctrl) or are a second key such as Up, even when it is the row's own, as with Down for
  // Brake. Choosing the key a row already has counts as success and changes nothing.
  const Case cases[] = {
      {kBrake, KeyCode::W, true, {"S", "W", "A", "D", "Left Shift", "C"}, "Brake: W. Throttle takes S (swapped)"},
      {kLeft, KeyCode::D, true, {"W", "S", "D", "A", "Left Shift", "C"},
       "Steering left: D. Steering right takes A (swapped)"},
      {kCamera, KeyCode::UpArrow, false, {"W", "S", "A", "D", "Left Shift", "C"},
       "Up is already used by Throttle. Choose another key."},
      {kThrottle, KeyCode::T, false, {"W", "S", "A", "D", "Left Shift", "C"},
       "T is already used by Trailer Detach. Choose another key."},
      {kLeft, KeyCode::RightArrow, false, {"W", "S", "A", "D", "Left Shift", "C"},
       "Right is already used by Steering right. Choose another key."},
      {kGearUp, KeyCode::RightControl, false, {"W", "S", "A", "D", "Left Shift", "C"},
       "Right Ctrl is already used by Gear Shift Down. Choose another key."},
      {kBrake, KeyCode::DownArrow, false, {"W", "S", "A", "D", "Left Shift", "C"},
       "Down is already used by Brake. Choose another key."},
      {kBrake, KeyCode::X, true, {"W", "X", "A", "D", "Left Shift", "C"}, "Brake: X"},
      {kThrottle, KeyCode::W, true, {"W", "S", "A", "D", "Left Shift", "C"}, "Throttle stays on W"},
  };
  for (const Case& c : cases) {
    // Each case starts from the default keys, so the order of the table does not matter.
    rebinding->ResetToDefaults();
    EXPECT_EQ(rebinding->Assign(c.row, c.key), c.assigned) << c.message;
    for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(Shown(static_cast<int>(i)), c.shown[i]) << c.message;
    EXPECT_EQ(Message(), c.message);
    // What is shown is what is stored: a fresh set agrees row by row.
    auto fresh = InputActionAsset::LoadNamed("ZVK_InputActions");
    ASSERT_TRUE(fresh);
    // The last argument picks the steering part: 0 for kLeft, 1 for kRight, and -1 for rows
    // without a part.
    EXPECT_EQ(KeyBindingStore::CurrentKey(*(*fresh)->FindAction(kRows[c.row].action), *kRows[c.row].part ? c.row - kLeft : -1),
              KeyNames::FromName(c.shown[c.row]))
        << c.message;
  }
}

TEST_F(KeyRebindingTest, ResetForgetsEveryStoredKey) {
  MakePage();
  // This swap also moves Throttle to S, so the reset has two rows to put back, not just Brake.
  rebinding->Assign(kBrake, KeyCode::W);
  rebinding->Assign(kCamera, KeyCode::V);
  // Proves something was stored; otherwise the loop after the reset could pass on an empty store.
  EXPECT_TRUE(Prefs::HasKey("KeyBinding_Camera/Change Camera"));
  rebinding->ResetToDefaults();
  // rfind with position 0 returns 0 exactly when the key starts with the prefix, so one leftover
  // binding of any action fails here.
  for (const std::string& key : Prefs::Store().Keys()) EXPECT_NE(key.rfind("KeyBinding_", 0), 0u) << key;
  EXPECT_EQ(Shown(kThrottle), "W");
  EXPECT_EQ(Shown(kBrake), "S");
  EXPECT_EQ(Shown(kCamera), "C");
  EXPECT_EQ(Message(), "Default keys restored");
}

TEST_F(KeyRebindingTest, WaitingKeepsTheNavigatorAwayAndEscapeCancels) {
  MakePage(/*withNavigator=*/true);
  Tap(KeyCode::DownArrow);  // the first key shows the focus on the first row
  ASSERT_EQ(navigator->focused(), rowButtons[kThrottle]);
  Tap(KeyCode::Return);  // presses it: the Return that chose the row is not its new key
  EXPECT_EQ(rebinding->listening, kThrottle);
  // While a row waits, the navigator is off, so the awaited key cannot also move the focus or
  // press a button.
  EXPECT_FALSE(navigator->enabled());
  Tap(KeyCode::Escape);
  EXPECT_EQ(rebinding->listening, -1);
  EXPECT_EQ(Message(), "Throttle keeps W");
  EXPECT_EQ(sceneBackPresses, 0) << "the Escape that cancelled reached no button";
  EXPECT_TRUE(navigator->enabled());

  // Any other key answers the row.
  rowButtons[kCamera]->Press();
  Tap(KeyCode::Slash);
  EXPECT_EQ(Shown(kCamera), "/");

  // With the page shown Escape leaves the page; then the scene's back button has it again.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_EQ(sceneBackPresses, 0);
  Frames(1);
  Tap(KeyCode::Escape);
  EXPECT_EQ(sceneBackPresses, 1);
}

// The component sits on the separate Flow object and keeps running when the page is hidden, so it
// has to notice the hiding itself and drop the wait.
TEST_F(KeyRebindingTest, HidingThePageStopsWaiting) {
  MakePage();
  rebinding->Listen(kBrake);
  page->SetActive(false);
  // Gives the component a frame to see the hidden page before K arrives.
  Frames(1);
  Tap(KeyCode::K);
  EXPECT_EQ(rebinding->listening, -1);
  EXPECT_FALSE(Prefs::HasKey("KeyBinding_Vehicle/Brake"));
}

TEST_F(KeyRebindingTest, BadStoredKeysAreSkippedWithOneWarningEach) {
  // Two kinds of bad value: a text that names no key, and a number where a text is expected. Each
  // must fall back to the default.
  Prefs::SetString("KeyBinding_Vehicle/Throttle", "Warp Drive");
  Prefs::SetInt("KeyBinding_Vehicle/Steering_negative", 7);
  Prefs::SetString("KeyBinding_Vehicle/Brake", "j");  // any letter case
  // Drops earlier lines, so the count below covers just this load.
  log.Clear();
  auto set = InputActionAsset::LoadNamed("ZVK_InputActions");
  ASSERT_TRUE(set);
  EXPECT_EQ(log.Count(Log::Level::Warning), 2);
  bool named = false;
  for (auto& l : log.lines()) named |= l.message.find("'KeyBinding_Vehicle/Throttle'") != std::string::npos;
  EXPECT_TRUE(named);
  // The bad entries leave W and A in effect, while the lower-case "j" is accepted as J. Index 0 is
  // the negative steering part.
  EXPECT_EQ(KeyBindingStore::CurrentKey(*(*set)->FindAction("Throttle"), -1), KeyCode::W);
  EXPECT_EQ(KeyBindingStore::CurrentKey(*(*set)->FindAction("Steering"), 0), KeyCode::A);
  EXPECT_EQ(KeyBindingStore::CurrentKey(*(*set)->FindAction("Brake"), -1), KeyCode::J);
}

}  // namespace
}  // namespace dj::test
