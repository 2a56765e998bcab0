// Widgets: button handler lists, bound handlers from scene files, interactable state and
// tints, slider, input field, toggle group and drop-down.
#include "UIFixture.h"
#include "UITestTypes.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace dj::test {
namespace {

// Each test builds its own canvas and usually puts the widget at its centre, which is why so many
// clicks go to (400, 300).
class Widgets : public UIFixture {};

TEST_F(Widgets, RemoveAllListenersKeepsHandlersBoundInTheScene) {
  SceneObject* canvas = MakeCanvas();
  auto* probe = canvas->AddComponent<ClickProbe>();
  Button* b = MakeButton("Back", canvas, {});
  // A persistent call names its method as a string, which is looked up among the probe's
  // registered methods, and carries the argument with it. This is the kind of binding that a scene
  // file produces.
  PersistentCall bound;
  bound.target = probe;
  bound.method = "Say";
  bound.stringArgument = "MainMenu";
  b->onClick.persistentCalls.push_back(bound);
  std::vector<std::string> order;
  b->onClick.AddListener([&] { order.push_back("code1"); probe->calls.push_back("code1"); });
  b->onClick.AddListener([&] { probe->calls.push_back("code2"); });
  Click({400, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:MainMenu", "code1", "code2"})) << "bound first, then code";
  b->onClick.RemoveAllListeners();
  // The two kinds of handler are counted separately: removing listeners empties the list filled by
  // code and leaves the bound call in place.
  EXPECT_EQ(b->onClick.listenerCount(), 0u);
  EXPECT_EQ(b->onClick.persistentCount(), 1u);
  // Cleared so that the next comparison covers the second click alone.
  probe->calls.clear();
  Click({400, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:MainMenu"}));
}

TEST_F(Widgets, ListenerAddedDuringClickWaitsForTheNextOne) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("B", canvas, {});
  int late = 0;
  // Every press adds one more inner listener. The first press adds one without running it; the
  // second runs that one and adds another that waits in turn, so the count is 1 and not 2.
  b->onClick.AddListener([&] { b->onClick.AddListener([&] { ++late; }); });
  b->Press();
  EXPECT_EQ(late, 0);
  b->Press();
  EXPECT_EQ(late, 1);
}

TEST_F(Widgets, SceneFileBindsHandlersWithEachArgumentKind) {
  // Capturing starts before the load, so a binding that fails to resolve while the file is read
  // would be counted too.
  LogCapture log;
  // The seven entries give one call for each kind of argument, plus one aimed at a scene object
  // itself instead of a component. The "Pick" entry refers to the very button that holds it, so
  // references must resolve even to objects still being loaded.
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ClickProbe"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform"}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Ping"},
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Say", "stringArgument": "BackToMenu"},
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Level", "intArgument": 6},
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Volume", "floatArgument": 0.5},
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Flag", "boolArgument": true},
          {"target": {"object": "Canvas", "component": "ClickProbe"}, "method": "Pick",
           "componentArgument": {"object": "Canvas/Play", "component": "Button"}},
          {"targetObject": "Canvas/Panel", "method": "SetActive", "boolArgument": false}
        ]}}]}
    ]}]})", "bound.json"));
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  auto* probe = engine.activeScene().FindByPath("Canvas")->GetComponent<ClickProbe>();
  SceneObject* play = engine.activeScene().FindByPath("Canvas/Play");
  Click({400, 300});
  // The calls arrive in the order of the file. The last entry leaves no trace in the probe; its
  // effect is the panel switched off below.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Say:BackToMenu", "Level:6", "Volume:0.500000", "Flag:true",
                                                    "Pick:Play"}));
  EXPECT_FALSE(engine.activeScene().FindByPath("Canvas/Panel")->activeSelf());

  // A copy keeps the bound handlers, not those code added.
  play->GetComponent<Button>()->onClick.AddListener([] {});
  SceneObject* copy = engine.Instantiate(*play, play->transform().parent());
  // All seven bound entries are copied, including the one that targets an object, while the
  // listener added just above is not.
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.persistentCount(), 7u);
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0u);
}

TEST_F(Widgets, BoundHandlerWithAGoneTargetLogsAndTheRestRun) {
  SceneObject* canvas = MakeCanvas();
  auto* probe = canvas->AddComponent<ClickProbe>();
  SceneObject* other = MakeRect("Other", canvas, {}, {})->gameObject();
  auto* gone = other->AddComponent<ClickProbe>();
  Button* b = MakeButton("B", canvas, {});
  PersistentCall stale, missing, good;
  stale.target = gone;
  stale.method = "Ping";
  missing.target = probe;
  missing.method = "Fly";
  good.target = probe;
  good.method = "Ping";
  // The two failing calls come before the good one, so the test would notice if an error stopped
  // the rest.
  b->onClick.persistentCalls = {stale, missing, good};
  // Destroys the target at once, so the first call already points to a component that is gone when
  // the button is pressed.
  engine.DestroyImmediate(other);
  LogCapture log;
  b->Press();
  // One error for the destroyed target and one for the method name that the probe does not
  // register.
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
  EXPECT_TRUE(log.Contains("destroyed"));
  EXPECT_TRUE(log.Contains("'Fly'"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(Widgets, NonInteractableButtonIgnoresClicksAndTintsWithoutTouchingItsColour) {
  SceneObject* canvas = MakeCanvas();
  Button* b = MakeButton("B", canvas, {});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  b->image()->color = Color(1, 0, 0, 1);
  b->interactable = false;
  // Lets the disabled state reach the image's tint before it is compared. Tint and colour are
  // separate values, so the state can change how the image is drawn without overwriting what its
  // owner set.
  Frame();
  Click({400, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(b->image()->color, Color(1, 0, 0, 1)) << "the owner's colour is kept";
  EXPECT_TRUE(Color::Approximately(b->image()->tint(), b->colors.disabledColor));

  b->interactable = true;
  // The button itself is enabled again, so the click is now refused on account of the group on its
  // parent alone.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Click({400, 300});
  EXPECT_EQ(clicks, 0) << "a group above can disable it too";
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  // Press and release are sent apart instead of through Click, so the pressed state can be
  // examined while the button is held.
  InputInjector::PointerButton(0, true, {400, 300});
  Frame();
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  // Ten frames are about 0.17 s, which leaves the fade time to finish.
  Frames(10);  // the fade takes 0.1 s
  EXPECT_TRUE(Color::Approximately(b->image()->tint(), b->colors.pressedColor));
  InputInjector::PointerButton(0, false, {400, 300});
  Frame();
  // The total is 1, so the clicks made while the button was disabled were dropped and not kept for
  // later.
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, SliderSetWithoutNotifyAndByPointer) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* so = MakeImage("Volume", canvas, {}, {200, 20})->gameObject();  // the track
  RectTransform* area = MakeRect("Fill Area", so, {}, {0, 0});
  area->SetAnchors({0, 0}, {1, 1});
  RectTransform* fill = MakeRect("Fill", area->gameObject(), {}, {0, 0});
  // The fill is stretched over its area, and the slider resizes it by moving its right anchor. Its
  // size delta stays zero, so the anchor alone decides how much of the track is covered.
  fill->SetAnchors({0, 0}, {1, 1});
  fill->gameObject()->AddComponent<Image>();
  auto* slider = so->AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  slider->SetValueWithoutNotify(0.5f);
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f) << "the fill follows";
  slider->SetValue(0.75f);
  // Setting the same value again must not notify. The 3 that follows is clamped to the default
  // maximum of 1 before it is reported.
  slider->SetValue(0.75f);
  slider->SetValue(3);
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 1.0f})) << "once per change, clamped";

  // Press at a quarter of the track (track from x 300 to 500).
  InputInjector::PointerButton(0, true, {350, 300});
  Frame();
  EXPECT_NEAR(slider->value, 0.25f, 1e-4);
  // (460 - 300) / 200 gives 0.8. The y of 305 is still on the track.
  InputInjector::PointerMove({460, 305});  // sliders drag at once (no threshold)
  Frame();
  EXPECT_NEAR(slider->value, 0.8f, 1e-4);
  InputInjector::PointerButton(0, false, {460, 305});
  Frame();

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // With whole numbers on, 3.6 is rounded to 4, not cut down to 3.
  slider->SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider->value, 4.0f);
  slider->interactable = false;
  // x 490 is 0.95 of the track and would move the value far from 4 if the press were accepted.
  InputInjector::PointerButton(0, true, {490, 300});
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 4.0f) << "not interactable";
}

class InputFields : public UIFixture {
 protected:
  InputFields() {
    SceneObject* canvas = MakeCanvas();
    SceneObject* fo = MakeImage("Name", canvas, {}, {300, 40})->gameObject();
    RectTransform* label = MakeRect("Text", fo, {}, {300, 40});
    field = fo->AddComponent<InputField>();
    field->textComponent = label->gameObject()->AddComponent<Text>();
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  }
  // The engine's teardown ends the edit: stop listening before our vectors go.
  ~InputFields() override {
    field->onValueChanged.RemoveAllListeners();
    field->onEndEdit.RemoveAllListeners();
  }
  // Sends the string as a single text event, so a call that changes the text gives one change
  // notification, however many characters it holds.
  void Type(const std::string& s) {
    InputInjector::Text(s);
    Frame();
  }
  // Press and release fall in separate frames, so the field sees the key go down and a later call
  // with the same key counts as a new press.
  void Key(KeyCode k) {
    InputInjector::KeyDown(k);
    Frame();
    InputInjector::KeyUp(k);
    Frame();
  }
  InputField* field = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFields, ThirteenthCharacterOfALimitOfTwelveIsRefused) {
  field->characterLimit = 12;
  Click({400, 300});
  // Typed text reaches the field only while it has focus, so without it the checks below would
  // mean nothing.
  ASSERT_TRUE(field->isFocused());
  Type("DJ Rahul 1234X");  // 14 characters
  EXPECT_EQ(field->text, "DJ Rahul 123");
  // The field is at its limit, so the character is refused instead of replacing the last one.
  // After the Backspace there is room for exactly one.
  Type("Z");
  EXPECT_EQ(field->text, "DJ Rahul 123") << "full";
  Key(KeyCode::Backspace);
  Type("Z");
  EXPECT_EQ(field->text, "DJ Rahul 12Z");
  EXPECT_EQ(field->textComponent->text, "DJ Rahul 12Z") << "the label shows it";
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"DJ Rahul 12Z"}));
  // The three changes are the first typing, the Backspace and the accepted "Z". The refused one
  // does not notify.
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(InputFields, LimitCountsCodePointsNotBytes) {
  field->characterLimit = 3;
  // Each emoji takes four bytes in UTF-8 but counts as one character, so two of them and the "x"
  // fill the limit of 3. The limit holds for text set by code as well as for typing.
  field->SetText("🎉🎵xyz");
  EXPECT_EQ(field->text, "🎉🎵x");
  Click({400, 300});
  // The click that focuses the field selects its text. Moving to the end drops the selection;
  // otherwise the "!" would replace the text instead of meeting the limit.
  Key(KeyCode::End);
  Type("!");
  EXPECT_EQ(field->text, "🎉🎵x");
}

TEST_F(InputFields, EditingKeysAndEscapeRestores) {
  field->SetTextWithoutNotify("Rahul");
  Click({400, 300});
  Type("Amit");  // replaces the selected text
  EXPECT_EQ(field->text, "Amit");
  Key(KeyCode::Home);
  Type("DJ ");
  EXPECT_EQ(field->text, "DJ Amit");
  // Escape goes back to the text from before the edit began, not just one step, and the
  // end-of-edit event then reports that restored text.
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text, "Rahul");
  EXPECT_TRUE(field->wasCanceled());
  EXPECT_EQ(ended.back(), "Rahul");
  // Clicking elsewhere also ends an edit.
  Click({400, 300});
  Type("Z");
  // The field covers x 250 to 550 and y 280 to 320, so this click lands outside it. Unlike Escape
  // it keeps what was typed.
  Click({20, 20});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "Z");
}

TEST_F(InputFields, ContentTypesFilterWhatIsTyped) {
  field->contentType = InputField::ContentType::IntegerNumber;
  Click({400, 300});
  // A minus is accepted at the start and refused at the end; the letter and the point are dropped,
  // which leaves -125.
  Type("-12a.5-");
  EXPECT_EQ(field->text, "-125");
  field->contentType = InputField::ContentType::Password;
  // The label is refreshed by the frame. It shows one star for each of the four characters.
  Frame();
  EXPECT_EQ(field->textComponent->text, "****");
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
  SceneObject* canvas = MakeCanvas();
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    // The toggles are centred at x 250, 400 and 550, so a click at (400, 300) hits the middle one.
    SceneObject* o = MakeImage(("T" + std::to_string(i)).c_str(), canvas, {-150.0f + 150 * i, 0}, {60, 60})->gameObject();
    toggles[i] = o->AddComponent<Toggle>();
    toggles[i]->group = group;
    toggles[i]->graphic = MakeImage("Check", o, {}, {20, 20});
  }
  // Sets the starting state before the listeners exist, so the record below holds just the effects
  // of the clicks.
  toggles[0]->SetIsOnWithoutNotify(true);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i)
    toggles[i]->onValueChanged.AddListener([&, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
  Click({400, 300});  // T1
  // The toggle that was on is switched off, and reports it, before the clicked one reports that it
  // is on.
  EXPECT_EQ(seen, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_EQ(toggles[0]->graphic->rendererAlpha(), 0.0f) << "checkmark hidden";
  // Clicking the toggle that is on would normally switch it off; the group refuses, since that
  // would leave none on.
  Click({400, 300});
  EXPECT_TRUE(toggles[1]->isOn) << "the last one on stays on";
}

TEST_F(Widgets, DropdownOpensAListAndPicksAnOption) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* d = MakeImage("Quality", canvas, {0, 100}, {200, 40})->gameObject();
  auto* dd = d->AddComponent<Dropdown>();
  dd->captionText = MakeRect("Label", d, {}, {200, 40})->gameObject()->AddComponent<Text>();
  dd->AddOptions({"Low", "Medium", "High"});
  std::vector<int> seen;
  dd->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  // No option has been chosen yet, so after a frame the caption shows the first one.
  Frame();
  EXPECT_EQ(dd->captionText->text, "Low");

  Click({400, 400});
  // The list exists only while the drop-down is expanded, so this has to hold before it is used.
  ASSERT_TRUE(dd->IsExpanded());
  ASSERT_EQ(dd->list()->transform().childCount(), 3);
  // Items hang below the drop-down (bottom at y 380), 40 px each: "High" is centred at 280.
  Click({400, 280});
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(dd->value, 2);
  EXPECT_EQ(dd->captionText->text, "High");
  EXPECT_FALSE(dd->IsExpanded());

  Click({400, 400});
  ASSERT_TRUE(dd->IsExpanded());
  // A click outside the list closes it without choosing, so no further value is reported.
  Click({50, 50});  // the blocker closes it
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(seen.size(), 1u);
  dd->interactable = false;
  Click({400, 400});
  EXPECT_FALSE(dd->IsExpanded());

  // Hiding the drop-down closes its list; so does the scene going away with it open.
  dd->interactable = true;
  Click({400, 400});
  ASSERT_TRUE(dd->IsExpanded());
  d->SetActive(false);
  // The drop-down counts as closed at once; the list object is looked for after a frame, by which
  // time it must have left the scene. It is created under the canvas, not under the drop-down, so
  // hiding the drop-down alone would not hide it.
  EXPECT_FALSE(dd->IsExpanded());
  Frame();
  EXPECT_EQ(engine.activeScene().FindByPath("Canvas/Dropdown List"), nullptr);
  d->SetActive(true);
  Click({400, 400});
  EXPECT_TRUE(dd->IsExpanded()) << "left open for the teardown";
}

}  // namespace
}  // namespace dj::test
