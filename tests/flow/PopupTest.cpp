// Popups and paid button actions on fixtures/assets/scenes/FlowPopups.json.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/MultiButtonEventManager.h"
#include "flow/PanelToggle.h"
#include "flow/PanelToggle1.h"
#include "flow/PlayAudioOnClick.h"
#include "flow/PopupManager.h"
#include "flow/ToggleButtonWithPanel.h"
#include "flow/TriggerShowPanel.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Handheld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

// Exercises the popup, the paid buttons and the small panel components through their real scene.
// Tests load the scene themselves, not in SetUp, because the manager reads the saved cash and
// object states as it starts, so Prefs has to be filled first. A button press then runs the
// action, Seconds or Frames moves the clock past fades, pauses and timed switches, and the result
// is checked in the labels, the active objects and Prefs.
class PopupTest : public FlowTest {
 protected:
  // Can be called again within a test to stand for the next visit; the manager pointer is then
  // fetched anew, since the old one went with its scene. The tick lets the components start. A
  // failed ASSERT leaves only this helper, not the calling test.
  void LoadPopups() {
    ASSERT_TRUE(engine.LoadSceneNow("FlowPopups"));
    engine.Tick(1.0 / 60);
    ASSERT_EQ(Errors(), "");
    manager = Get<MultiButtonEventManager>("Flow");
  }
  bool Active(std::string_view path) { return Find(path)->activeSelf(); }
  void Press(std::string_view button) { Get<Button>(button)->Press(); }

  MultiButtonEventManager* manager = nullptr;
};

// ---- message popup ------------------------------------------------------------------

TEST_F(PopupTest, PopupStaysTheFullDurationAfterTheLastMessage) {
  LoadPopups();
  auto* popup = Get<PopupManager>("Flow");
  EXPECT_EQ(PopupManager::instance.get(), popup);
  EXPECT_FALSE(Active("Canvas/Popup"));  // hidden at creation

  popup->ShowMessage("Not enough cash");
  EXPECT_TRUE(Active("Canvas/Popup"));
  EXPECT_EQ(Get<Text>("Canvas/Popup/Message")->text, "Not enough cash");
  Seconds(1.5);
  popup->ShowMessage("Still not enough");
  Seconds(1.5);  // 3 s after the first message, 1.5 s after the second
  EXPECT_TRUE(Active("Canvas/Popup"));
  EXPECT_EQ(Get<Text>("Canvas/Popup/Message")->text, "Still not enough");
  // This makes 2.1 s since the second message. The popup was still up at 1.5 s, so the second
  // message started the full duration over instead of using up the rest of the first.
  Seconds(0.6);
  EXPECT_FALSE(Active("Canvas/Popup"));
}

// ---- paid actions -------------------------------------------------------------------

TEST_F(PopupTest, ShortageShowsTheTwoLineMessageAndSpendsNothing) {
  Prefs::SetInt("Cash", 50);
  LoadPopups();
  EXPECT_EQ(Get<Text>("Canvas/Coins")->text, "₹50");
  EXPECT_FALSE(Active("Canvas/Error"));  // hidden as the manager starts

  Press("Canvas/GateButton");
  Text* error = Get<Text>("Canvas/Error");
  EXPECT_EQ(error->text, "❌ Not enough coins for Gate!\nNeed ₹80, You have ₹50");
  EXPECT_TRUE(Active("Canvas/Error"));
  // The fade in takes a quarter of a second, and its first step is applied within the press
  // itself: one frame of 1/60 s over 0.25 s gives 4/60, about 0.067.
  EXPECT_NEAR(error->color.a, 4.0f / 60, 1e-4);  // fading in from 0
  Seconds(0.5);
  EXPECT_EQ(error->color.a, 1.0f);
  // Fade in, hold and fade out add up to 0.25 + 1.5 + 0.25 = 2 s, and 2.1 s have passed once this
  // wait is over.
  Seconds(1.6);  // 1.5 s shown, then a quarter-second fade out
  EXPECT_FALSE(Active("Canvas/Error"));

  EXPECT_EQ(Prefs::GetInt("Cash"), 50);
  // The manager keeps its own coin count beside the saved one, and a refused purchase must leave
  // both untouched.
  EXPECT_EQ(manager->currentCoins, 50);
  EXPECT_TRUE(Active("World/Gate"));
  EXPECT_TRUE(Get<Camera>("GameCamera")->enabled());
  EXPECT_FALSE(Prefs::HasKey("PersistentObj_gate"));
}

TEST_F(PopupTest, ExactCostSucceedsFreezesTheCameraThenSwitches) {
  Prefs::SetInt("Cash", 80);
  LoadPopups();
  Press("Canvas/GateButton");
  // The money is taken and saved at the press, while the label and the world follow later. Leaving
  // the scene during the camera pause therefore does not give the coins back.
  EXPECT_EQ(manager->currentCoins, 0);
  EXPECT_EQ(Prefs::GetInt("Cash"), 0);
  EXPECT_EQ(Get<Text>("Canvas/Coins")->text, "₹80");  // the number changes after the punch
  EXPECT_FALSE(Get<Camera>("GameCamera")->enabled());
  EXPECT_TRUE(Active("World/Gate"));

  Seconds(0.5);
  EXPECT_EQ(Get<Text>("Canvas/Coins")->text, "₹0");
  // The punch enlarges the label only for a moment and must end at the exact original scale.
  EXPECT_EQ(Find("Canvas/Coins")->transform().localScale(), Vector3::one());
  Seconds(1.1);  // past the 1.5 s camera pause
  EXPECT_TRUE(Get<Camera>("GameCamera")->enabled());
  EXPECT_FALSE(Active("World/Gate"));
  EXPECT_FALSE(Active("World/Barrier"));
  // The default of -1 tells a stored 0, meaning switched off, from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("PersistentObj_gate", -1), 0);

  // The temporary switch goes back a minute later.
  Frames(59 * 4, 0.25);
  // The barrier switched back at 1.5 s, shortly before this count began, so a little over 59 s of
  // its minute has passed. Eight more quarter-second frames add 2 s and carry it past 60.
  EXPECT_FALSE(Active("World/Barrier"));
  Frames(8, 0.25);
  EXPECT_TRUE(Active("World/Barrier"));
  EXPECT_FALSE(Active("World/Gate"));
}

TEST_F(PopupTest, PermanentTargetsComeBackOnTheNextLoad) {
  Prefs::SetInt("Cash", 200);
  LoadPopups();
  Press("Canvas/GateButton");
  Press("Canvas/LightsButton");
  // Two seconds carry both purchases past the 1.5 s camera pause, so the switches have been made
  // and saved before the scene is loaded again.
  Seconds(2);
  EXPECT_FALSE(Active("World/Gate"));
  EXPECT_TRUE(Active("World/Unsaved"));
  EXPECT_TRUE(Active("World/Lights"));
  // The gate costs 80 and the lights 50, so 200 - 130 leaves 70.
  EXPECT_EQ(Prefs::GetInt("Cash"), 70);

  LoadPopups();
  EXPECT_FALSE(Active("World/Gate"));     // permanent, saved as off
  EXPECT_FALSE(Active("World/Unsaved"));  // permanent but without an id: not saved
  EXPECT_FALSE(Active("World/Lights"));   // temporary only
  // An empty id would give the bare prefix as the key, shared by every target without an id, so
  // nothing may be written under it.
  EXPECT_FALSE(Prefs::HasKey("PersistentObj_"));
  EXPECT_FALSE(Prefs::HasKey("PersistentObj_lights"));
  EXPECT_EQ(manager->currentCoins, 70);
}

TEST_F(PopupTest, SavedStateOtherThanOneSwitchesOff) {
  struct Case {
    int saved;
    bool gateActive;
  };
  // Each pass loads the scene afresh, so only the saved number decides. A 0 or 7 switches the gate
  // off, but -1 acts as if nothing were saved and leaves the gate as the scene has it.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{7, false}, Case{-1, true}}) {
    Prefs::SetInt("PersistentObj_gate", c.saved);
    LoadPopups();
    EXPECT_EQ(Active("World/Gate"), c.gateActive) << c.saved;
  }
}

TEST_F(PopupTest, SecondShortageRestartsTheFadeWhileTimersRunOn) {
  Prefs::SetInt("Cash", 60);
  LoadPopups();
  Press("Canvas/LightsButton");  // 50 spent: lights on for a minute
  EXPECT_TRUE(Active("World/Lights"));
  Press("Canvas/GateButton");  // 10 left: shortage
  Seconds(1);
  Text* error = Get<Text>("Canvas/Error");
  EXPECT_EQ(error->color.a, 1.0f);
  Press("Canvas/GateButton");
  EXPECT_EQ(error->text, "❌ Not enough coins for Gate!\nNeed ₹80, You have ₹10");
  EXPECT_NEAR(error->color.a, 4.0f / 60, 1e-4);
  Seconds(1.9);
  // The first message would have ended 2 s after its own press, which is 1 s after the second.
  // Still showing at 1.9 s proves that the old fade was dropped and did not hide the new text.
  EXPECT_TRUE(Active("Canvas/Error"));  // the fresh fade is still showing
  Seconds(0.4);
  EXPECT_FALSE(Active("Canvas/Error"));
  // The lights came on at the first press. With 1 + 1.9 + 0.4 s already gone, 58 s more makes 61.3
  // s, past their minute. Restarting the message must not cancel this timer.
  Frames(58 * 4, 0.25);
  EXPECT_FALSE(Active("World/Lights"));
}

TEST_F(PopupTest, CashIsReadOnceAsTheManagerStarts) {
  Prefs::SetInt("Cash", 100);
  LoadPopups();
  Prefs::SetInt("Cash", 500);  // paid elsewhere in the same scene
  Press("Canvas/LightsButton");
  // The 50 is 100 - 50, taken from the count read at the start. The 500 written in between is not
  // consulted, and the purchase overwrites it.
  EXPECT_EQ(Prefs::GetInt("Cash"), 50);
}

TEST_F(PopupTest, StartReplacesCodeHandlersOfTheActionButtons) {
  ASSERT_TRUE(engine.LoadSceneNow("FlowPopups"));
  int stale = 0;
  // Added after the load but before the first tick, so the manager has not started yet. Its start
  // clears the handlers of its action buttons and leaves just its own.
  Get<Button>("Canvas/GateButton")->onClick.AddListener([&stale] { ++stale; });
  engine.Tick(1.0 / 60);
  Press("Canvas/GateButton");
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(Get<Button>("Canvas/GateButton")->onClick.listenerCount(), 1u);
}

TEST_F(PopupTest, ButtonOutlivingTheManagerDoesNothing) {
  Prefs::SetInt("Cash", 100);
  LoadPopups();
  engine.Destroy(manager);
  // The tick lets the destruction take effect. The button keeps its handler, which has to notice
  // that the manager is gone; the fixture's pointer must not be used after this.
  engine.Tick(1.0 / 60);
  Press("Canvas/LightsButton");
  EXPECT_EQ(Prefs::GetInt("Cash"), 100);
  EXPECT_FALSE(Active("World/Lights"));
}

TEST_F(PopupTest, QuickPurchasesLeaveTheCoinLabelItsSize) {
  Prefs::SetInt("Cash", 200);
  LoadPopups();
  Press("Canvas/LightsButton");
  // Three frames are too few for a punch to finish, so the next one begins while the label is
  // still enlarged. It must return to the original size and not to the size it found.
  Frames(3);
  Press("Canvas/LightsButton");
  Frames(3);
  Press("Canvas/LightsButton");
  Seconds(1);
  EXPECT_EQ(Find("Canvas/Coins")->transform().localScale(), Vector3::one());
  EXPECT_EQ(Get<Text>("Canvas/Coins")->text, "₹50");
}

// ---- small panel components ---------------------------------------------------------

TEST_F(PopupTest, ToggleButtonSwitchesLabelPanelAndVibrates) {
  LoadPopups();
  Text* label = Get<Text>("Canvas/ToggleButton/Label");
  EXPECT_EQ(label->text, "Off");
  EXPECT_EQ(label->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(Active("Canvas/TogglePanel"));

  // The counter is shared by the process, so it is reset to count only the presses of this test.
  Handheld::ResetVibrationCount();
  Press("Canvas/ToggleButton");
  EXPECT_EQ(label->text, "On");
  EXPECT_EQ(label->color, Color(0, 1, 0, 1));
  EXPECT_TRUE(Active("Canvas/TogglePanel"));
  EXPECT_EQ(Handheld::vibrationCount(), 1);
  Press("Canvas/ToggleButton");
  EXPECT_EQ(label->text, "Off");
  EXPECT_FALSE(Active("Canvas/TogglePanel"));
  EXPECT_EQ(Handheld::vibrationCount(), 2);
}

TEST_F(PopupTest, PanelTogglesAndClickSound) {
  // The null backend keeps playback state and position without a sound device. The module goes in
  // before the scene loads and has to be removed before this local owner is destroyed, because the
  // engine outlives the test body.
  auto audio = AudioModule::Create(AudioModule::Backend::Null);
  engine.AddModule(audio.get());
  LoadPopups();
  AudioSource* sound = Get<AudioSource>("Sound");

  // The panel starts visible but the toggle's own flag says hidden: the first press
  // "shows" it (no visible change) with the on sound.
  ASSERT_TRUE(Active("Canvas/ShownPanel"));
  Get<PanelToggle1>("Flow")->TogglePanel();
  EXPECT_TRUE(Get<PanelToggle1>("Flow")->isVisible);
  EXPECT_TRUE(Active("Canvas/ShownPanel"));
  EXPECT_TRUE(sound->isPlaying());
  Get<PanelToggle1>("Flow")->TogglePanel();
  EXPECT_FALSE(Active("Canvas/ShownPanel"));

  // Shows the panel again, so that the other component's DisablePanel has something to hide.
  Get<PanelToggle1>("Flow")->TogglePanel();
  Get<PanelToggle>("Flow")->DisablePanel();
  EXPECT_FALSE(Active("Canvas/ShownPanel"));

  // A click while the sound plays does not restart it.
  sound->Stop();
  Get<PlayAudioOnClick>("Flow")->PlaySound();
  EXPECT_TRUE(sound->isPlaying());
  Frames(30);
  const float at = sound->time();
  EXPECT_GT(at, 0.4f);
  Get<PlayAudioOnClick>("Flow")->PlaySound();
  // No frame runs between reading the position and this check, so a restart would show as a fall
  // back to 0.
  EXPECT_GE(sound->time(), at);
  engine.RemoveModule(audio.get());
}

TEST_F(PopupTest, PanelVolumeShowsWhileThePlayerIsInside) {
  LoadPopups();
  // The trigger handlers are called by hand through the Component base, so the test needs no
  // physics step or overlapping shapes.
  auto* volume = static_cast<Component*>(Get<TriggerShowPanel>("PanelVolume"));
  SceneObject* traffic = engine.activeScene().CreateObject("Traffic");
  auto* trafficBody = traffic->AddComponent<BoxCollider>();
  SceneObject* player = engine.activeScene().CreateObject("Player");
  // The tag is what sets the player apart: the traffic object has the same kind of collider and
  // must neither open nor close the panel.
  player->SetTag("Player");
  auto* playerBody = player->AddComponent<BoxCollider>();

  volume->OnTriggerEnter(*trafficBody);
  EXPECT_FALSE(Active("Canvas/TriggerPanel"));
  volume->OnTriggerEnter(*playerBody);
  EXPECT_TRUE(Active("Canvas/TriggerPanel"));
  volume->OnTriggerExit(*trafficBody);
  EXPECT_TRUE(Active("Canvas/TriggerPanel"));
  volume->OnTriggerExit(*playerBody);
  EXPECT_FALSE(Active("Canvas/TriggerPanel"));
}

}  // namespace
}  // namespace dj::test
