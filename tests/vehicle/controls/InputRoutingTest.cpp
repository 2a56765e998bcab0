// Input routing: device actions or the mobile record into the shared input record, the
// command events from key presses, the action set's load failure and retry, a second
// manager, and externally controlled vehicles ignoring the record and the commands.
#include "../RoutingFixture.h"

#include <functional>

#include "platform/input/KeyCode.h"

namespace dj::test {
namespace {

using InputRouting = RoutingFixture;

TEST_F(InputRouting, KeysReachTheRecordThroughTheDefaultBindings) {
  // The field function picks the record value to watch, so one loop covers pedals, steering and
  // both keys bound to the same action, such as W and Up.
  struct Case {
    const char* key;
    std::function<float(const ZVK_Inputs&)> field;
    float expected;
  };
  const Case cases[] = {
      {"W", [](const ZVK_Inputs& r) { return r.throttleInput; }, 1},
      {"Up", [](const ZVK_Inputs& r) { return r.throttleInput; }, 1},
      {"S", [](const ZVK_Inputs& r) { return r.brakeInput; }, 1},
      {"A", [](const ZVK_Inputs& r) { return r.steerInput; }, -1},
      {"Right", [](const ZVK_Inputs& r) { return r.steerInput; }, 1},
      {"Space", [](const ZVK_Inputs& r) { return r.handbrakeInput; }, 1},
      {"F", [](const ZVK_Inputs& r) { return r.boostInput; }, 1},
  };
  ZVK_InputManager::Instance();
  // The manager loads its action set while frames run, so keys pressed before this could be
  // missed.
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(InputInjector::Key(c.key, true));
    Frames(1);
    EXPECT_FLOAT_EQ(c.field(Record()), c.expected);
    // Releasing the key and checking for 0 proves that the value follows the key, and leaves a
    // clean record for the next case.
    InputInjector::Key(c.key, false);
    Frames(1);
    EXPECT_FLOAT_EQ(c.field(Record()), 0);
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(InputRouting, MobileControlKeepsKeyboardOutAndTheClutchAtItsLastValue) {
  ZVK_InputManager::Instance();
  // Sets the clutch through the device while mobile control is still off. This is the value the
  // record must hold on to later.
  InputInjector::ActionValue("Clutch", 0.7f);
  Frames(2);
  ASSERT_FLOAT_EQ(Record().clutchInput, 0.7f);

  Settings().mobileControllerEnabled = true;
  ZVK_MobileButtons::mobileInputs.throttleInput = 0.3f;
  ZVK_MobileButtons::mobileInputs.steerInput = -0.5f;
  ZVK_MobileButtons::mobileInputs.handbrakeInput = 0.25f;
  // These keys would give full brake, right steering and boost. The mobile record leaves brake and
  // boost at 0 and steers left, so any leak from the keyboard shows.
  InputInjector::Key("S", true);
  InputInjector::Key("D", true);
  InputInjector::Key("F", true);
  InputInjector::ActionValue("Clutch", 0.2f);
  Frames(3);
  EXPECT_FLOAT_EQ(Record().throttleInput, 0.3f);
  EXPECT_FLOAT_EQ(Record().brakeInput, 0);
  EXPECT_FLOAT_EQ(Record().steerInput, -0.5f);
  EXPECT_FLOAT_EQ(Record().handbrakeInput, 0.25f);
  EXPECT_FLOAT_EQ(Record().boostInput, 0);
  // The device clutch now reads 0.2, but the record still holds the 0.7 from before the switch.
  EXPECT_FLOAT_EQ(Record().clutchInput, 0.7f);

  // Switched off again, the devices take over at once.
  Settings().mobileControllerEnabled = false;
  // S and D are still held down, so a single frame is enough for them to reach the record, and the
  // clutch moves to the waiting 0.2.
  Frames(1);
  EXPECT_FLOAT_EQ(Record().brakeInput, 1);
  EXPECT_FLOAT_EQ(Record().steerInput, 1);
  EXPECT_FLOAT_EQ(Record().clutchInput, 0.2f);
}

TEST_F(InputRouting, KeyPressesRaiseOneCommandEachAndHeldCommandsReportPressAndRelease) {
  struct Press {
    const char* key;
    StaticEvent<>* event;
  };
  const Press presses[] = {
      {"I", &ZVK_InputManager::OnStartStopEngine},    {"L", &ZVK_InputManager::OnLowBeamHeadlights},
      {"K", &ZVK_InputManager::OnHighBeamHeadlights}, {"M", &ZVK_InputManager::OnInteriorlights},
      {"Q", &ZVK_InputManager::OnIndicatorLeft},      {"E", &ZVK_InputManager::OnIndicatorRight},
      {"Z", &ZVK_InputManager::OnIndicatorHazard},    {"Left Shift", &ZVK_InputManager::OnGearShiftUp},
      {"Left Ctrl", &ZVK_InputManager::OnGearShiftDown}, {"T", &ZVK_InputManager::OnTrailerDetach},
      {"C", &ZVK_InputManager::OnChangeCamera},       {"R", &ZVK_InputManager::OnRecord},
      {"P", &ZVK_InputManager::OnReplay},
  };
  struct Hold {
    const char* key;
    StaticEvent<bool>* event;
  };
  const Hold holds[] = {{"N", &ZVK_InputManager::OnNGear},
                        {"G", &ZVK_InputManager::OnSlowMotion},
                        {"B", &ZVK_InputManager::OnLookBack}};
  ZVK_InputManager::Instance();
  Frames(1);
  for (const Press& p : presses) {
    SCOPED_TRACE(p.key);
    int raised = 0;
    // The listener captures a local counter by reference and is registered under this test object.
    // RemoveAll must run before the loop body ends, or a later key press would write to a counter
    // that no longer exists.
    p.event->Add([&] { ++raised; }, this);
    InputInjector::Key(p.key, true);
    Frames(3);  // held over several frames: still one command
    InputInjector::Key(p.key, false);
    Frames(1);
    p.event->RemoveAll(this);
    EXPECT_EQ(raised, 1);
  }
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.key);
    std::vector<bool> seen;
    h.event->Add([&](bool v) { seen.push_back(v); }, this);
    InputInjector::Key(h.key, true);
    // Held over several frames, a command of this kind must still report just two changes: true on
    // the press and false on the release.
    Frames(3);
    InputInjector::Key(h.key, false);
    Frames(1);
    h.event->RemoveAll(this);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  }
  // The time scale is global and the slow motion command was raised above, so it is set back to 1
  // for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(InputRouting, MissingActionSetLogsOnceAndIsLoadedOnceItAppears) {
  // The path is changed before the manager is first asked for, so its first attempt to load
  // already fails.
  Paths::SetAssets("/nonexistent-assets");
  ZVK_InputManager* manager = ZVK_InputManager::Instance();
  Frames(5);
  int failures = 0;
  // rfind with position 0 matches the start of the message alone, so the count does not depend on
  // the reason that follows. Five frames of failed loading must leave one line.
  for (auto& l : log.lines())
    if (l.message.rfind("ZVK: Failed to initialize InputActions: ", 0) == 0) ++failures;
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(manager->eventsSubscribed);

  Paths::SetAssets(DJ_SOURCE_ASSETS);
  // One frame is enough: the manager keeps trying quietly and subscribes its events as soon as the
  // load succeeds.
  Frames(1);
  EXPECT_TRUE(manager->eventsSubscribed);
  InputInjector::Key("W", true);
  Frames(2);
  EXPECT_FLOAT_EQ(manager->inputs.throttleInput, 1);
}

TEST_F(InputRouting, SecondManagerDestroysItself) {
  ZVK_InputManager* first = ZVK_InputManager::Instance();
  SceneObject* other = engine.activeScene().CreateObject("Other Input Manager");
  other->AddComponent<ZVK_InputManager>();
  // The newcomer is gone after one frame, and Instance() must still return the first manager
  // rather than null or the destroyed one.
  Frames(1);
  EXPECT_EQ(engine.Find("Other Input Manager"), nullptr);
  EXPECT_EQ(ZVK_InputManager::Instance(), first);
  // The live one still drives.
  InputInjector::Key("W", true);
  Frames(2);
  EXPECT_FLOAT_EQ(first->inputs.throttleInput, 1);
}

TEST_F(InputRouting, ExternallyControlledVehicleIgnoresTheRecordAndTheCommands) {
  ZVK_SceneManager::Instance();
  Ground();
  ZVK_CarControllerV4* player = SpawnCar({-5, 0.02f, 0});
  ZVK_CarControllerV4* external = SpawnCar({5, 0.02f, 0});
  ASSERT_TRUE(player && external);
  external->SetExternalControl(true);
  Frames(5);
  // Remembers the external car's lights before any key is pressed. The player's low beam is
  // compared with this value too, which works because both cars start in the same state.
  const bool lowBeam = external->lowBeamHeadLightsOn;
  const auto indicators = external->indicatorsOn;

  // An externally controlled car keeps whatever was last written to its inputs, so the throttle is
  // set to a known 0 before W is pressed.
  external->throttleInput = 0;
  InputInjector::Key("W", true);
  InputInjector::Key("L", true);
  InputInjector::Key("Q", true);
  // L stays down for three frames but counts as one command, so the player's low beam ends up
  // switched over and not back where it began.
  Frames(3);
  EXPECT_GT(player->throttleInput, 0.5f);
  EXPECT_NE(player->lowBeamHeadLightsOn, lowBeam);
  EXPECT_FLOAT_EQ(external->throttleInput, 0);
  EXPECT_EQ(external->lowBeamHeadLightsOn, lowBeam);
  EXPECT_EQ(external->indicatorsOn, indicators);
  // It never announced itself as a player vehicle.
  EXPECT_EQ(ZVK_SceneManager::Instance()->activePlayerVehicle.get(), player);
}

}  // namespace
}  // namespace dj::test
