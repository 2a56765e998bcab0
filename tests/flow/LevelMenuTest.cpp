// Level menus on fixtures/assets/scenes/FlowLevelMenu.json: the generated buttons
// (LevelMenuManager), the laid-out ones (StaticLevelMenu) and LevelButtonUI, all read from
// the "LevelUnlocked_" and "LevelStars_" keys.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/LevelButtonUI.h"
#include "flow/LevelMenuManager.h"
#include "flow/PanelToggle1.h"
#include "flow/StaticLevelMenu.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

// Loads a menu scene whose level buttons are built or set up from Prefs, then checks each button's
// open state, lock, label and stars. Stored values must be written before LoadMenu, because its
// single frame is when the menus read them. Some tests then call a menu's setup again on the
// loaded scene to check repeated runs. Scene changes are checked after another engine tick, since
// a press only requests the load.
class LevelMenuTest : public FlowTest {
 protected:
  // Returns void because ASSERT macros need it; a failed assertion leaves this helper, not the
  // calling test.
  void LoadMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("FlowLevelMenu"));
    engine.Tick(1.0 / 60);
    ASSERT_EQ(Errors(), "");
  }
  /// The generated button of `level` (1-based), in creation order under the grid.
  SceneObject* Generated(int level) {
    // Level 1 is child 0. Later generation runs append to the grid, so low numbers keep meaning
    // the buttons made at load.
    Transform& grid = Find("Canvas/Grid")->transform();
    EXPECT_GE(grid.childCount(), level);
    return grid.GetChild(level - 1)->gameObject();
  }
  /// Full stars of a button whose star images are `prefix` + 1..3.
  int FullStars(SceneObject* button, const char* prefix) {
    int full = 0;
    for (int k = 1; k <= 3; ++k) {
      // The prefix tells the two layouts apart: "Star" finds Star1 to Star3 on generated buttons,
      // "S" finds S1 to S3 on laid-out ones.
      Image* img = button->transform().Find(prefix + std::to_string(k))->gameObject()->GetComponent<Image>();
      // A star with any other picture, or none, fails here instead of passing as an empty one.
      EXPECT_TRUE(img->sprite.get() == fullStar || img->sprite.get() == emptyStar);
      full += img->sprite.get() == fullStar;
    }
    return full;
  }
  static bool Open(SceneObject* button) { return button->GetComponent<Button>()->interactable; }
  static bool LockShown(SceneObject* button, const char* lock) {
    return button->transform().Find(lock)->gameObject()->activeSelf();
  }
};

TEST_F(LevelMenuTest, EmptyStoreOpensOnlyLevelOne) {
  LoadMenu();
  ASSERT_EQ(Find("Canvas/Grid")->transform().childCount(), 5);
  for (int level = 1; level <= 5; ++level) {
    SceneObject* b = Generated(level);
    SCOPED_TRACE(level);
    EXPECT_EQ(b->transform().Find("LevelText")->gameObject()->GetComponent<Text>()->text, "Level " + std::to_string(level));
    // With nothing stored, level 1 is open by rule; the others need their own key.
    EXPECT_EQ(Open(b), level == 1);
    EXPECT_EQ(LockShown(b, "LockIcon"), level != 1);
    EXPECT_EQ(FullStars(b, "Star"), 0);
  }
  SceneObject* b1 = Find("Canvas/Static/B1");
  SceneObject* b2 = Find("Canvas/Static/B2");
  EXPECT_TRUE(Open(b1));
  EXPECT_FALSE(LockShown(b1, "Lock"));
  EXPECT_FALSE(Open(b2));
  EXPECT_TRUE(LockShown(b2, "Lock"));
  EXPECT_EQ(Get<Text>("Canvas/Static/B2/Label")->text, "Level 2");
  EXPECT_EQ(FullStars(b1, "S"), 0);
  // A star list of two is left as laid out; no label was bound.
  EXPECT_EQ(Get<Image>("Canvas/Static/B3/S1")->sprite.get(), nullptr);
  EXPECT_EQ(Get<Text>("Canvas/Static/B3/Label")->text, "as laid out");
}

struct StoredCase {
  int unlock2;     // stored "LevelUnlocked_2"
  int stars1;      // stored "LevelStars_1"
  bool level2Open;
  int level1Full;  // full stars shown for level 1
};
// GoogleTest finds this by argument lookup and prints the stored values when a case fails.
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << "LevelUnlocked_2=" << c.unlock2 << " LevelStars_1=" << c.stars1;
}
class LevelMenuStoreTest : public LevelMenuTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(LevelMenuStoreTest, OpenRuleAndStarsFollowTheStore) {
  const StoredCase& c = GetParam();
  // Both menus must agree on these values. For example, 2 and 5 stored leave level 2 locked and
  // show three full stars on level 1; a star count of -1 shows none.
  Prefs::SetInt("LevelUnlocked_2", c.unlock2);
  Prefs::SetInt("LevelStars_1", c.stars1);
  LoadMenu();
  EXPECT_EQ(Open(Generated(2)), c.level2Open);
  EXPECT_EQ(LockShown(Generated(2), "LockIcon"), !c.level2Open);
  EXPECT_EQ(Open(Find("Canvas/Static/B2")), c.level2Open);
  EXPECT_EQ(LockShown(Find("Canvas/Static/B2"), "Lock"), !c.level2Open);
  EXPECT_TRUE(Open(Generated(1)));
  EXPECT_EQ(FullStars(Generated(1), "Star"), c.level1Full);
  EXPECT_EQ(FullStars(Find("Canvas/Static/B1"), "S"), c.level1Full);
  // Level 3 has no stored key, so unlocking level 2 must not open it as well.
  EXPECT_FALSE(Open(Generated(3)));
}

// Only the value 1 unlocks; star counts are shown as stored, limited by the three pictures.
INSTANTIATE_TEST_SUITE_P(Flow, LevelMenuStoreTest,
                         ::testing::Values(StoredCase{1, 2, true, 2}, StoredCase{2, 5, false, 3},
                                           StoredCase{5, -1, false, 0}, StoredCase{-1, 3, false, 3}),
                         [](const auto& info) { return "Unlock" + std::to_string(info.index); });

TEST_F(LevelMenuTest, OpenButtonsLoadTheirLevelLockedOnesDoNothing) {
  LoadMenu();
  // The tick that follows would carry out a scene load, so an unchanged scene name shows that the
  // press asked for none.
  Generated(2)->GetComponent<Button>()->Press();  // locked
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "FlowLevelMenu");
  Generated(1)->GetComponent<Button>()->Press();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "Level1");
}

TEST_F(LevelMenuTest, StaticSetupReplacesCodeHandlersAndKeepsSceneHandlers) {
  // Level 3 must be open, or the press below would do nothing.
  Prefs::SetInt("LevelUnlocked_3", 1);
  LoadMenu();
  Button* b3 = Get<Button>("Canvas/Static/B3");
  int stale = 0;
  // Stands for a handler left from earlier code; the second setup has to remove it.
  b3->onClick.AddListener([&stale] { ++stale; });
  Get<StaticLevelMenu>("Laid")->SetupLevelButtons();
  // Handlers added in code are counted apart from those bound in the scene. One of each remains:
  // the level load and the marker toggle.
  EXPECT_EQ(b3->onClick.listenerCount(), 1u);
  EXPECT_EQ(b3->onClick.persistentCount(), 1u);

  b3->Press();
  EXPECT_EQ(stale, 0);
  EXPECT_TRUE(Get<PanelToggle1>("Marker")->isVisible);  // the scene-bound handler ran
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "Level3");
}

TEST_F(LevelMenuTest, NoLevelsMakeNoButtons) {
  LoadMenu();
  auto* menu = Get<LevelMenuManager>("Generated");
  menu->totalLevels = 0;
  menu->GenerateLevelButtons();
  // The five buttons made at load are still there: a run with zero levels adds none and clears
  // none.
  EXPECT_EQ(Find("Canvas/Grid")->transform().childCount(), 5);
}

TEST_F(LevelMenuTest, TemplateWithoutItsPiecesIsReportedOnce) {
  LoadMenu();
  auto* menu = Get<LevelMenuManager>("Generated");
  menu->levelButtonPrefab = Find("Marker/Panel");
  // Two buttons with one error between them shows that the template is checked once per run, not
  // once per button.
  menu->totalLevels = 2;
  log.Clear();
  menu->GenerateLevelButtons();
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("lacks LevelText, Button, LockIcon, Star1, Star2, Star3")) << Errors();
  // Both incomplete buttons are still created: 5 from the load plus 2.
  EXPECT_EQ(Find("Canvas/Grid")->transform().childCount(), 7);
}

TEST_F(LevelMenuTest, LevelButtonUIOpensByHighestLevelAndLoadsByBuildIndex) {
  LoadMenu();
  auto* single = Get<LevelButtonUI>("Single");
  Button* button = Get<Button>("Single/Button");

  // The second argument is the highest open level: 4 is above 3, so the button is locked and gets
  // no handler.
  single->Setup(4, 3);
  EXPECT_EQ(single->levelIndex, 4);
  EXPECT_EQ(Get<Text>("Single/Button/Label")->text, "Level 4");
  EXPECT_TRUE(Find("Single/Button/Lock")->activeSelf());
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->onClick.listenerCount(), 0u);

  // The limit is inclusive: level 3 with highest level 3 is open.
  single->Setup(3, 3);
  EXPECT_FALSE(Find("Single/Button/Lock")->activeSelf());
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  single->Setup(3, 5);  // set up again: still one handler
  EXPECT_EQ(button->onClick.listenerCount(), 1u);

  button->Press();
  engine.Tick(1.0 / 60);
  // The level number is used directly as the build index, so level 3 loads the scene at index 3.
  EXPECT_EQ(engine.activeScene().buildIndex(), 3);
  EXPECT_EQ(engine.activeScene().name(), "Level3");
}

}  // namespace
}  // namespace dj::test
