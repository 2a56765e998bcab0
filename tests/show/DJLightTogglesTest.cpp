// The four light-group toggles on fixtures/assets/scenes/ShowLights.json: each group's
// bulbs (renderer materials), a lamp with nothing to fade, a canvas-group panel, and
// the buttons and status lines.
#include <gtest/gtest.h>

#include "ShowFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "show/DJLightGroupToggle.h"

namespace dj::test {
namespace {

// Presses the buttons of a loaded scene and follows the lights, labels and status lines over time.
// Objects are looked up by path, and buttons, labels and status lines are numbered 1 to 4 by
// group. A press changes text and tint at once, while opacity moves over the following frames, so
// tests step time between a press and a check of a fade. One tick after loading lets the toggles
// put their groups into the off state that the tests start from.
class DJLightToggles : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    // A failed load ends the test here, before its body looks up objects that do not exist.
    ASSERT_TRUE(engine.LoadSceneNow("ShowLights"));
    engine.Tick(1.0 / 60);
    ASSERT_EQ(Errors(), "");
  }
  float BulbAlpha(std::string_view path) { return Get<Renderer>(path)->material()->GetColor("_Color").a; }
  // The group number is joined into the path, so group 2 gives "Canvas/Status2". The two helpers
  // below work the same way.
  Text* Status(int group) { return Get<Text>("Canvas/Status" + std::to_string(group)); }
  Text* Label(int group) { return Get<Text>("Canvas/Button" + std::to_string(group) + "/Label"); }
  void Press(int group) { Get<Button>("Canvas/Button" + std::to_string(group))->Press(); }
};

const Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);
const Color kOnTint(0.2f, 0.8f, 0.2f, 1), kOffTint(0.8f, 0.2f, 0.2f, 1);

// Being off looks different by kind of light: a bulb stays active with opacity 0, while the lamp
// and the panel are inactive.
TEST_F(DJLightToggles, StartWithEveryGroupOffAndQuiet) {
  for (const char* bulb : {"Vehicle/Bulb", "Vehicle/Bulb2", "Vehicle/Bulb3", "Vehicle/Bulb4"}) {
    EXPECT_EQ(BulbAlpha(bulb), 0) << bulb;
    EXPECT_TRUE(Find(bulb)->activeSelf()) << bulb << ": a faded bulb stays active";
  }
  EXPECT_FALSE(Find("Vehicle/Lamp")->activeSelf());
  EXPECT_FALSE(Find("Canvas/LightPanel")->activeSelf());
  EXPECT_EQ(Get<CanvasGroup>("Canvas/LightPanel")->alpha, 0);
  for (int g = 1; g <= 4; ++g) {
    EXPECT_EQ(Status(g)->text, "") << g;
    // White with opacity 0, so the line is invisible until the first press gives it a text and a
    // colour.
    EXPECT_EQ(Status(g)->color, Color(1, 1, 1, 0)) << g;
    EXPECT_EQ(Label(g)->text, "OFF") << g;
    EXPECT_EQ(Label(g)->color, kRed) << g;
    EXPECT_EQ(Get<Image>("Canvas/Button" + std::to_string(g))->color, kOffTint) << g;
  }
  // Only active objects join a group: the inactive spare bulb is not one of them.
  EXPECT_EQ(Get<DJLightToggleButton>("Show")->djLights.size(), 2u);
  EXPECT_EQ(BulbAlpha("Vehicle/Spare"), 1);
}

struct GroupCase {
  int group;
  const char* bulb;
  const char* onText;
  const char* offText;
};

// Takes the groups one after another through a full on and off cycle. Each case ends with its bulb
// dark, so the next starts from the same state.
TEST_F(DJLightToggles, EachGroupFadesItsOwnLightsAndFlashesItsText) {
  const GroupCase cases[] = {
      {1, "Vehicle/Bulb", "ON", "OFF"},
      {2, "Vehicle/Bulb2", "DJ LIGHTS ON", "DJ LIGHTS OFF"},
      {3, "Vehicle/Bulb3", "ON", "OFF"},
      {4, "Vehicle/Bulb4", "ON", "OFF"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.bulb);
    Press(c.group);
    EXPECT_EQ(Status(c.group)->text, c.onText);
    EXPECT_EQ(Status(c.group)->color, kGreen);
    EXPECT_EQ(Label(c.group)->text, "ON");
    EXPECT_EQ(Label(c.group)->color, kGreen);
    EXPECT_EQ(Get<Image>("Canvas/Button" + std::to_string(c.group))->color, kOnTint);
    // The fade takes 1 s: about half at 0.5 s, and finished at 1.05 s, where the exact value 1 is
    // expected.
    Seconds(0.5);
    EXPECT_NEAR(BulbAlpha(c.bulb), 0.5f, 0.05f);
    Seconds(0.55);
    EXPECT_EQ(BulbAlpha(c.bulb), 1);
    // Nothing else lit up.
    for (const GroupCase& other : cases) {
      // Later groups have not been pressed yet, so they must be dark. Earlier ones were checked at
      // the end of their own case.
      if (other.group > c.group) {
        EXPECT_EQ(BulbAlpha(other.bulb), 0) << other.bulb;
      }
    }
    // The status line holds for 2 s, then fades over 1 s.
    Seconds(0.9);
    EXPECT_EQ(Status(c.group)->color.a, 1);
    Seconds(0.55);
    EXPECT_NEAR(Status(c.group)->color.a, 0.5f, 0.05f);
    Seconds(0.55);
    EXPECT_EQ(Status(c.group)->color, Color(0, 1, 0, 0));

    Press(c.group);
    EXPECT_EQ(Status(c.group)->text, c.offText);
    EXPECT_EQ(Status(c.group)->color, kRed);
    EXPECT_EQ(Label(c.group)->text, "OFF");
    EXPECT_EQ(Get<Image>("Canvas/Button" + std::to_string(c.group))->color, kOffTint);
    Seconds(1.05);
    EXPECT_EQ(BulbAlpha(c.bulb), 0);
    EXPECT_TRUE(Find(c.bulb)->activeSelf());
  }
}

TEST_F(DJLightToggles, OffClickDuringTheOnFadeLeavesTheLightOff) {
  Press(1);
  Seconds(0.5);
  const float halfway = BulbAlpha("Vehicle/Bulb");
  EXPECT_GT(halfway, 0.4f);
  Press(1);
  // Both fades run: the on fade keeps pulling up from 0, the off fade down from halfway;
  // the off fade started later and finishes last.
  Seconds(0.55);
  EXPECT_LT(BulbAlpha("Vehicle/Bulb"), halfway);
  Seconds(0.55);
  EXPECT_EQ(BulbAlpha("Vehicle/Bulb"), 0);
  EXPECT_FALSE(Get<DJLightToggleButton>("Show")->lightsOn);
  EXPECT_EQ(Label(1)->text, "OFF");
}

// The lamp is checked without a frame in between, so its switch has to happen inside the press.
// The panel takes pointer input or gives it up at the press as well, but remains active until its
// fade-out is done.
TEST_F(DJLightToggles, LampWithNothingToFadeSwitchesAtOncePanelFadesAndHides) {
  Press(1);
  EXPECT_TRUE(Find("Vehicle/Lamp")->activeSelf());
  Press(1);
  EXPECT_FALSE(Find("Vehicle/Lamp")->activeSelf());

  auto* panel = Get<CanvasGroup>("Canvas/LightPanel");
  Press(2);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->blocksRaycasts);
  Seconds(0.5);
  EXPECT_NEAR(panel->alpha, 0.5f, 0.05f);
  Seconds(0.55);
  EXPECT_EQ(panel->alpha, 1);
  Press(2);
  EXPECT_FALSE(panel->blocksRaycasts);
  Seconds(0.5);
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "visible while it fades";
  Seconds(0.55);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// Each press must begin a fresh 2 s hold. The last check comes 2.5 s after the second press, in
// the middle of that line's own fade.
TEST_F(DJLightToggles, SecondClickWithinTheDelayRestartsTheStatusLine) {
  Press(2);
  Seconds(1.5);
  Press(2);
  EXPECT_EQ(Status(2)->text, "DJ LIGHTS OFF");
  // 2.5 s after the first click its fade would be halfway; the restarted line is still full.
  Seconds(1.0);
  EXPECT_EQ(Status(2)->color, kRed);
  Seconds(1.5);
  EXPECT_NEAR(Status(2)->color.a, 0.5f, 0.05f);
}

// Both lights of group 1 are removed after the toggle has collected them, so the press works
// through entries whose objects are gone. The label must still change, and no error may be logged.
TEST_F(DJLightToggles, DestroyedLightsAreSkipped) {
  engine.Destroy(Find("Vehicle/Bulb"));
  engine.Destroy(Find("Vehicle/Lamp"));
  Frames(1);
  Press(1);
  Seconds(1.1);
  EXPECT_EQ(Label(1)->text, "ON");
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace dj::test
