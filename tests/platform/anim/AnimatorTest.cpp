// The Animator: playing states from their start, transitions on parameters, clip
// properties on the object, its children and their components.
#include <gtest/gtest.h>

#include <memory>

#include "AnimTestTypes.h"
#include "platform/anim/AnimationBindings.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dj {
namespace {

using Mode = AnimatorCondition::Mode;
using PType = AnimatorParameter::Type;

// Gives each test a fresh engine, one controller to fill with states and a store for its clips.
// Tests build states first or attach an animator first, then step the engine by hand and check the
// pose after whole frames.
class AnimatorTest : public ::testing::Test {
 protected:
  // Some tests provoke warnings on purpose; echo is switched back on in TearDown because the
  // setting is global.
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // The fixture keeps ownership; callers get a plain pointer that lasts as long as the test.
  AnimationClip* Clip(const std::string& name) {
    clips.push_back(std::make_unique<AnimationClip>());
    clips.back()->SetName(name);
    return clips.back().get();
  }
  // Animators made here share the fixture's controller, yet each keeps its own state and clock,
  // which the unscaled-time test relies on.
  Animator* MakeAnimator(SceneObject* o) {
    auto* a = o->AddComponent<Animator>();
    a->controller = &controller;
    return a;
  }
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }

  Engine engine;
  AnimatorController controller;
  // Held by unique_ptr so that growing the vector moves only the owners and the clip addresses
  // already handed to states stay valid.
  std::vector<std::unique_ptr<AnimationClip>> clips;
};

// Fade clips as a show/hide button uses them: alpha 0 -> 1 and 1 -> 0 in 0.5 s.
void AddFades(AnimatorTest& t, AnimatorController& c, AnimationClip* in, AnimationClip* out) {
  // Linear takes start time, start value, end time, end value, so alpha moves by 2 per second
  // here.
  in->AddCurve("", "TestLamp", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
  out->AddCurve("", "TestLamp", "alpha", AnimationCurve::Linear(0, 1, 0.5f, 0));
  AnimatorLayer& base = c.Layer(0);
  // The first state added is the one an animator starts in. Having no clip, it leaves alpha as the
  // component set it.
  base.AddState("Idle", nullptr);
  base.AddState("FadeIn", in);
  base.AddState("FadeOut", out);
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsStart) {
  AddFades(*this, controller, Clip("FadeIn"), Clip("FadeOut"));
  SceneObject* o = engine.activeScene().CreateObject("Button");
  auto* lamp = o->AddComponent<TestLamp>();
  Animator* anim = MakeAnimator(o);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_FLOAT_EQ(lamp->alpha, 1);

  anim->Play("FadeIn", 0, 0);
  // Checked before any tick: Play itself writes the pose, without waiting for the next frame.
  EXPECT_FLOAT_EQ(lamp->alpha, 0) << "the start pose applies at once";
  EXPECT_EQ(anim->currentStateName(), "FadeIn");
  Frames(1, 0.25);
  EXPECT_NEAR(lamp->alpha, 0.5f, 1e-4);
  // The clip has now run 0.75 s of its 0.5 s length, so normalised time is about 1.5 while alpha
  // stays at the last key.
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(lamp->alpha, 1) << "a finished clip holds its last pose";
  EXPECT_GT(anim->normalizedTime(), 1.0f);

  anim->Play("FadeOut");
  EXPECT_FLOAT_EQ(lamp->alpha, 1);
  Frames(1, 0.25);
  EXPECT_NEAR(lamp->alpha, 0.5f, 1e-4);
  // Playing the state it is already in starts it over.
  anim->Play("FadeOut");
  EXPECT_FLOAT_EQ(lamp->alpha, 1);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
  // From a given normalised time, and by the layer-qualified name.
  anim->Play("Base Layer.FadeIn", 0, 0.5f);
  // Half of a 0.5 s clip is 0.25 s, where the fade in has reached 0.5.
  EXPECT_NEAR(lamp->alpha, 0.5f, 1e-4);
}

// A component that plays FadeIn from its Update, created before or after the animator.
class PlaysFadeIn : public Component {
  DJ_TYPE(PlaysFadeIn, Component)
 public:
  Ref<Animator> target;
  bool armed = false;
  void Update() override {
    if (armed && target) target->Play("FadeIn");
    // Disarming makes this a single shot. Calling Play each frame would restart the clip each time
    // and hold alpha at 0.
    armed = false;
  }
};
// No fields are registered, since the test sets them directly in code.
DJ_REGISTER(PlaysFadeIn) {}

TEST_F(AnimatorTest, FrameOfPlayEndsAtTheStartPoseWhateverTheUpdateOrder) {
  AddFades(*this, controller, Clip("FadeIn"), Clip("FadeOut"));
  // Components are added in a different order in each pass to vary which one updates first. The
  // first object stays in the scene during the second pass, but its caller is disarmed by then.
  for (bool callerFirst : {true, false}) {
    SceneObject* o = engine.activeScene().CreateObject(callerFirst ? "CallerFirst" : "AnimatorFirst");
    auto* lamp = o->AddComponent<TestLamp>();
    PlaysFadeIn* caller = callerFirst ? o->AddComponent<PlaysFadeIn>() : nullptr;
    Animator* anim = MakeAnimator(o);
    if (!callerFirst) caller = o->AddComponent<PlaysFadeIn>();
    caller->target = anim;
    Frames(1, 0.1);
    caller->armed = true;
    Frames(1, 0.1);
    // If the animator also advanced the clip in the frame of the Play call, alpha would already be
    // 0.2 when the caller goes first.
    EXPECT_FLOAT_EQ(lamp->alpha, 0) << (callerFirst ? "caller first" : "animator first");
    Frames(1, 0.1);
    // One 0.1 s frame out of 0.5 s gives 0.2 in both orders, so neither loses or gains a frame.
    EXPECT_NEAR(lamp->alpha, 0.2f, 1e-4) << (callerFirst ? "caller first" : "animator first");
  }
}

// A door: Closed -> Opening (DoorOpen) -> Open (end of clip) -> Closing (DoorClose) -> Closed.
TEST_F(AnimatorTest, DoorFollowsItsBoolParameters) {
  AnimationClip* opening = Clip("Opening");
  // An empty component type addresses the object itself, here the transform of the child named
  // Panel.
  opening->AddCurve("Panel", "", "rotation.y", AnimationCurve::Linear(0, 0, 1, 90));
  AnimationClip* closing = Clip("Closing");
  closing->AddCurve("Panel", "", "rotation.y", AnimationCurve::Linear(0, 90, 1, 0));
  controller.AddParameter("DoorOpen", PType::Bool);
  controller.AddParameter("DoorClose", PType::Bool);
  AnimatorLayer& l = controller.Layer(0);
  l.AddState("Closed", nullptr);
  l.AddState("Opening", opening);
  l.AddState("Open", nullptr);
  l.AddState("Closing", closing);
  l.AddTransition("Closed", "Opening", {{"DoorOpen", Mode::If}});
  // With no conditions and an exit time of 1, the state is left once its clip has played through.
  l.AddTransition("Opening", "Open", {}, true, 1);
  l.AddTransition("Open", "Closing", {{"DoorClose", Mode::If}});
  l.AddTransition("Closing", "Closed", {}, true, 1);

  SceneObject* door = engine.activeScene().CreateObject("Door");
  SceneObject* panel = engine.activeScene().CreateObject("Panel", &door->transform());
  panel->transform().SetLocalPosition({1, 2, 3});
  Animator* anim = MakeAnimator(door);
  Frames(3, 0.1);
  EXPECT_TRUE(anim->IsInState("Closed"));

  anim->SetBool("DoorOpen", true);
  anim->SetBool("DoorClose", false);
  EXPECT_TRUE(anim->GetBool("DoorOpen"));
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Opening"));
  // The previous frame entered Opening at time 0, so these five frames bring it to 0.5 s, half of
  // the 90 degree swing.
  Frames(5, 0.1);
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 45, 0.01);
  EXPECT_EQ(panel->transform().localPosition(), (Vector3{1, 2, 3})) << "unanimated properties stay";
  // Now 1.1 s in, one frame beyond the clip's end, so the check doesn't hang on rounding at
  // exactly 1. Open has no clip and the panel keeps its 90 degrees.
  Frames(6, 0.1);
  EXPECT_TRUE(anim->IsInState("Open"));
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 90, 0.01);

  // DoorOpen has to be cleared as well: a bool keeps its value, and Closed would otherwise lead
  // straight back to Opening.
  anim->SetBool("DoorOpen", false);
  anim->SetBool("DoorClose", true);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Closing"));
  Frames(11, 0.1);
  EXPECT_TRUE(anim->IsInState("Closed"));
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 0, 0.01);
  Frames(5, 0.1);
  EXPECT_TRUE(anim->IsInState("Closed")) << "DoorOpen is false: it stays closed";
}

TEST_F(AnimatorTest, FloatIntAndTriggerConditions) {
  controller.AddParameter("Steer", PType::Float);
  controller.AddParameter("Gear", PType::Int);
  controller.AddParameter("Honk", PType::Trigger);
  AnimatorLayer& l = controller.Layer(0);
  for (const char* s : {"Centre", "Right", "Reverse", "Honk"}) l.AddState(s, nullptr);
  // "Any" is not a state added above; as a source it lets the transition fire from whichever state
  // is current.
  l.AddTransition("Any", "Honk", {{"Honk", Mode::If}});
  l.AddTransition("Honk", "Centre", {}, true, 1);
  // Together with the Less condition below, a Steer of exactly 0.5 leaves Centre where it is.
  l.AddTransition("Centre", "Right", {{"Steer", Mode::Greater, 0.5f}});
  l.AddTransition("Right", "Centre", {{"Steer", Mode::Less, 0.5f}});
  l.AddTransition("Centre", "Reverse", {{"Gear", Mode::Equals, -1}});
  l.AddTransition("Reverse", "Centre", {{"Gear", Mode::NotEqual, -1}});

  Animator* anim = MakeAnimator(engine.activeScene().CreateObject("Driver"));
  Frames(1, 0.1);
  anim->SetFloat("Steer", 0.5f);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Centre")) << "Greater is strict";
  anim->SetFloat("Steer", 0.8f);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Right"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Steer"), 0.8f);
  anim->SetFloat("Steer", 0.1f);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Centre"));

  // Steer is still 0.1 here, so the gear alone can move the driver out of Centre.
  anim->SetInteger("Gear", -1);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Reverse"));
  anim->SetInteger("Gear", 1);
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Centre"));

  anim->SetTrigger("Honk");
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Honk"));
  // A trigger that stayed set would send the driver back to Honk through the "Any" transition.
  Frames(2, 0.1);
  EXPECT_TRUE(anim->IsInState("Centre")) << "the trigger was consumed: no second honk";
  anim->SetTrigger("Honk");
  // Both calls happen between frames, so no transition gets to see the trigger.
  anim->ResetTrigger("Honk");
  Frames(1, 0.1);
  EXPECT_TRUE(anim->IsInState("Centre"));
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateWaitsForTheCycleToPassIt) {
  AnimationClip* idle = Clip("Idle");
  idle->AddCurve("", "", "position.x", AnimationCurve::Linear(0, 0, 1, 1));
  controller.AddParameter("Go", PType::Bool);
  AnimatorLayer& l = controller.Layer(0);
  l.AddState("Idle", idle, 1, true);
  l.AddState("Next", nullptr);
  // Go and the exit time must both hold; the exit point is 0.75 of a cycle, not 0.75 of total
  // playing time.
  l.AddTransition("Idle", "Next", {{"Go", Mode::If}}, true, 0.75f);

  SceneObject* o = engine.activeScene().CreateObject("Looper");
  Animator* anim = MakeAnimator(o);
  Frames(12, 0.1);  // 1.2 cycles
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_NEAR(o->transform().localPosition().x, 0.2f, 1e-3) << "a looping clip wraps";
  // Set at 1.2 cycles, past this point in the first cycle. The next chance is 1.75, which lies
  // between the frames at 1.7 and 1.8.
  anim->SetBool("Go", true);
  Frames(5, 0.1);  // 1.7: the 0.75 point of this cycle is not reached yet
  EXPECT_TRUE(anim->IsInState("Idle"));
  Frames(1, 0.1);  // 1.8
  EXPECT_TRUE(anim->IsInState("Next"));
}

TEST_F(AnimatorTest, ActiveFlagChildrenAndBoundProperties) {
  // TestGauge doesn't implement AnimationTarget, so clips reach its needle through this setter.
  // The cast relies on the setter being registered for exactly that type.
  AnimationBindings::Register(TestGauge::StaticType(), "needle",
                              [](Component& c, float v) { static_cast<TestGauge&>(c).needle = v; });
  AnimationClip* show = Clip("Show");
  show->AddCurve("Bulb", "", "active", AnimationCurve({{0, 1}, {0.5f, 0}, {1, 1}}));
  show->AddCurve("Bulb", "TestLamp", "color.g", AnimationCurve::Linear(0, 1, 1, 0));
  show->AddCurve("", "TestGauge", "needle", AnimationCurve::Linear(0, 0, 1, 100));
  show->AddCurve("Bulb", "", "scale.y", AnimationCurve::Linear(0, 1, 1, 3));
  controller.Layer(0).AddState("Show", show);

  SceneObject* o = engine.activeScene().CreateObject("Dash");
  auto* gauge = o->AddComponent<TestGauge>();
  SceneObject* bulb = engine.activeScene().CreateObject("Bulb", &o->transform());
  auto* lamp = bulb->AddComponent<TestLamp>();
  MakeAnimator(o);
  // The starting state advances in its very first frame, unlike one entered by Play. At 0.25 s the
  // needle is at 25, green at 0.75 and the height at 1 + 0.25 * 2 = 1.5.
  Frames(1, 0.25);
  // Interpolation would give 0.5 between the keys; the flag instead holds the last key passed,
  // which is 1.
  EXPECT_TRUE(bulb->activeSelf());
  EXPECT_NEAR(gauge->needle, 25, 1e-3);
  EXPECT_NEAR(lamp->color.g, 0.75f, 1e-4);
  EXPECT_NEAR(bulb->transform().localScale().y, 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(bulb->transform().localScale().x, 1);
  Frames(1, 0.25);
  EXPECT_FALSE(bulb->activeSelf()) << "switches at the key, no blending";
  Frames(1, 0.4);
  EXPECT_FALSE(bulb->activeSelf());
  // The curve still reaches the bulb while it is inactive, otherwise nothing could switch it on
  // again.
  Frames(1, 0.2);  // past the end: the last key holds
  EXPECT_TRUE(bulb->activeSelf());
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeIsStopped) {
  AnimationClip* spin = Clip("Spin");
  spin->AddCurve("", "", "rotation.z", AnimationCurve::Linear(0, 0, 1, 90));
  controller.Layer(0).AddState("Spin", spin);
  SceneObject* a = engine.activeScene().CreateObject("Scaled");
  SceneObject* b = engine.activeScene().CreateObject("Unscaled");
  MakeAnimator(a);
  MakeAnimator(b)->updateMode = Animator::UpdateMode::UnscaledTime;
  Time::SetTimeScale(0);
  // Half a second of real time passes: 45 of 90 degrees for the unscaled object, none for the
  // scaled one.
  Frames(5, 0.1);
  Time::SetTimeScale(1);
  EXPECT_NEAR(a->transform().localEulerAngles().z, 0, 1e-3);
  EXPECT_NEAR(b->transform().localEulerAngles().z, 45, 1e-2);
}

TEST_F(AnimatorTest, BadNamesWarnOnceAndChangeNothing) {
  AnimationClip* clip = Clip("Broken");
  // Four curves, each broken in its own way: a missing child, an unknown component type, an
  // unknown property of a real component, and an unknown channel of the transform.
  clip->AddCurve("NoSuchChild", "", "position.x", AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("", "NoSuchType", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("", "TestLamp", "brightness", AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("", "", "position.w", AnimationCurve::Linear(0, 0, 1, 1));
  controller.AddParameter("DoorOpen", PType::Bool);
  controller.Layer(0).AddState("Broken", clip);

  SceneObject* o = engine.activeScene().CreateObject("Thing");
  o->AddComponent<TestLamp>();
  Animator* anim = MakeAnimator(o);
  LogCapture log;
  // The same mistakes are repeated over three frames to show that a warning isn't raised again.
  for (int i = 0; i < 3; ++i) {
    anim->SetBool("DoorOpn", true);
    anim->SetFloat("DoorOpen", 1);
    anim->Play("Missing");
    Frames(1, 0.1);
  }
  // Four from the curves plus three from the calls: an unknown parameter, a wrong parameter type
  // and an unknown state.
  EXPECT_EQ(log.Count(Log::Level::Warning), 7) << "each bad name once";
  EXPECT_TRUE(log.Contains("parameter 'DoorOpn' does not exist"));
  EXPECT_TRUE(log.Contains("parameter 'DoorOpen' is a bool, not a float"));
  EXPECT_TRUE(log.Contains("state 'Missing' does not exist"));
  EXPECT_TRUE(log.Contains("no child 'NoSuchChild'"));
  EXPECT_TRUE(log.Contains("TestLamp has no property 'brightness'"));
  EXPECT_TRUE(anim->IsInState("Broken"));
  // The mistyped SetFloat didn't turn the bool on.
  EXPECT_FALSE(anim->GetBool("DoorOpen"));

  // An animator with no controller accepts the calls, ignores them and reports an empty state
  // name.
  Animator* bare = o->AddComponent<Animator>();
  bare->SetBool("DoorOpen", true);
  bare->Play("Broken");
  Frames(1, 0.1);
  EXPECT_EQ(bare->currentStateName(), "");
}

}  // namespace
}  // namespace dj
