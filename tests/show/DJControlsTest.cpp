// The DJ music toggle and the show-button toggle, on small scenes built in code.
#include <gtest/gtest.h>

#include "ShowFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Handheld.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "show/DJLightGroupToggle.h"
#include "show/DJMusicToggle.h"
#include "show/ShowButtonToggleEnhanced.h"

namespace dj::test {
namespace {

using DJMusicToggleTest = ShowTest;

// Follows one clip through play, pause and resume. The icon shows what the next click will do, so
// the pause icon appears while music plays and the play icon while it is held.
TEST_F(DJMusicToggleTest, PausesAndResumesWhereItWasWithTheMatchingIcon) {
  auto* music = Create("Music")->AddComponent<AudioSource>();
  music->clip = Tone("song", 5);
  auto* toggle = Create("Toggle")->AddComponent<DJMusicToggle>();
  auto* image = Create("Button")->AddComponent<Image>();
  Sprite* play = ArtGenerator::Get("arrow");
  Sprite* pause = ArtGenerator::Get("circle");
  toggle->djAudioSource = music;
  toggle->playIcon = play;
  toggle->pauseIcon = pause;
  toggle->buttonImage = image;
  Frames(1);

  toggle->ToggleMusic();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(image->sprite.get(), pause);
  Seconds(1);
  toggle->ToggleMusic();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(image->sprite.get(), play);
  // The position is read rather than assumed, so the check after another second can demand exact
  // equality.
  const float heldAt = music->time();
  EXPECT_NEAR(heldAt, 1.0f, 0.05f);
  Seconds(1);
  EXPECT_EQ(music->time(), heldAt);
  toggle->ToggleMusic();
  Seconds(0.5);
  // Resuming gives about 1.5 s here, while a restart would give about 0.5 s.
  EXPECT_NEAR(music->time(), heldAt + 0.5f, 0.05f) << "resumed, not restarted";

  // Without icons the image keeps what it shows; without a source nothing happens.
  toggle->playIcon = nullptr;
  // This click pauses the music and would switch to the play icon. With that icon missing, the
  // pause icon from the click before stays.
  toggle->ToggleMusic();
  EXPECT_EQ(image->sprite.get(), pause);
  toggle->djAudioSource = nullptr;
  toggle->ToggleMusic();
  EXPECT_EQ(Errors(), "");
}

// Sets up a toggle with its buttons, texts and click sound. Each test calls Build first, since the
// fields stay null until then.
class ShowButtonToggle : public ShowTest {
 protected:
  // The flag picks between the two ways of hiding the button: at once, or after a fade-out.
  // References are assigned before the frame at the end, so the toggle has them when it first
  // runs.
  void Build(bool withAnimator) {
    // The count lives outside the fixture, so vibrations from an earlier test would otherwise be
    // added to this one's.
    Handheld::ResetVibrationCount();
    showButton = Create("ShowButton")->AddComponent<Button>();
    target = Create("DJButton")->AddComponent<Button>();
    status = Create("Status")->AddComponent<Text>();
    djStatus = Create("DJStatus")->AddComponent<Text>();
    click = Create("Click")->AddComponent<AudioSource>();
    click->clip = Tone("click", 0.1);
    toggle = Create("Show")->AddComponent<ShowButtonToggleEnhanced>();
    toggle->showButton = showButton;
    toggle->targetButton = target;
    toggle->statusText = status;
    toggle->djStatusText = djStatus;
    toggle->clickSound = click;
    if (withAnimator) {
      auto controller = std::make_unique<AnimatorController>();
      // The states carry no clip. The tests ask which state is current, and that needs no motion.
      for (const char* state : {"Hidden", "FadeIn", "FadeOut"}) controller->Layer(0).AddState(state, nullptr);
      animator = target->gameObject()->AddComponent<Animator>();
      animator->controller = static_cast<AnimatorController*>(Resources::Add("Show/DJButton", std::move(controller)));
      toggle->targetAnimator = animator;
    }
    Frames(1);
  }

  Button* showButton = nullptr;
  Button* target = nullptr;
  Text* status = nullptr;
  Text* djStatus = nullptr;
  AudioSource* click = nullptr;
  // Stays null after Build(false).
  Animator* animator = nullptr;
  ShowButtonToggleEnhanced* toggle = nullptr;
};

// The message holds for 2 s and fades over 1 s. That gives full opacity at 1.9 s, about half at
// 2.5 s, and none by 3.1 s, with the red itself unchanged.
TEST_F(ShowButtonToggle, StartsHiddenAndSaysTheDJIsOffThenFades) {
  Build(false);
  EXPECT_FALSE(target->gameObject()->activeSelf());
  EXPECT_EQ(status->text, "OFF");
  EXPECT_EQ(status->color, Color(1, 0, 0, 1));
  EXPECT_EQ(djStatus->text, "🔇 Your DJ is OFF!");
  EXPECT_EQ(djStatus->color, Color(1, 0, 0, 1));
  Seconds(1.9);
  EXPECT_EQ(djStatus->color.a, 1);
  Seconds(0.6);
  EXPECT_NEAR(djStatus->color.a, 0.5f, 0.05f);
  Seconds(0.6);
  EXPECT_EQ(djStatus->color, Color(1, 0, 0, 0));
}

// Counts frames instead of measuring time, because the difference is a single frame, about 17 ms,
// which a time tolerance would swallow.
TEST_F(ShowButtonToggle, DJMessageKeepsOneMoreOpaqueFrameThanALightStatusLine) {
  Build(false);
  auto* lights = Create("Lights")->AddComponent<DJLightToggleButton>();
  lights->djLightStatusText = Create("LightStatus")->AddComponent<Text>();
  Frames(1);
  // Both lines start in the same moment with the same 2 s hold and 1 s fade.
  toggle->ShowDJStatus("DJ", Color(1, 0, 0, 1));
  lights->ShowStatusTextWithFade("ON", Color(0, 1, 0, 1));
  int djOpaque = 0, lightOpaque = 0, djVisible = 0, lightVisible = 0;
  // 240 frames are 4 s, enough for both lines to finish their 3 s of hold and fade.
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    djOpaque += djStatus->color.a == 1;
    lightOpaque += lights->djLightStatusText->color.a == 1;
    djVisible += djStatus->color.a > 0;
    lightVisible += lights->djLightStatusText->color.a > 0;
  }
  EXPECT_EQ(djOpaque, lightOpaque + 1);
  EXPECT_EQ(djVisible, lightVisible + 1);
  EXPECT_EQ(djStatus->color.a, 0);
}

TEST_F(ShowButtonToggle, PressShowsTheButtonWithSoundVibrationAndMessage) {
  Build(false);
  showButton->Press();
  EXPECT_TRUE(toggle->isVisible);
  EXPECT_TRUE(target->gameObject()->activeSelf());
  EXPECT_TRUE(click->isPlaying());
  EXPECT_EQ(Handheld::vibrationCount(), 1);
  EXPECT_EQ(status->text, "ON");
  EXPECT_EQ(status->color, Color(0, 1, 0, 1));
  EXPECT_EQ(djStatus->text, "🎵 Your DJ is ON!");
  EXPECT_EQ(djStatus->color, Color(0, 1, 0, 1));

  // The second press takes the hiding path. It vibrates again, so the count reaches 2.
  showButton->Press();
  EXPECT_FALSE(target->gameObject()->activeSelf()) << "without an animator it hides at once";
  EXPECT_EQ(djStatus->text, "🔇 Your DJ is OFF!");
  EXPECT_EQ(Handheld::vibrationCount(), 2);
}

// With an animator, hiding starts the FadeOut state and switches the object off half a second
// later. The checks at 0.4 s and 0.6 s enclose that moment.
TEST_F(ShowButtonToggle, AnimatedHideWaitsHalfASecondAndStillRunsAfterAQuickReshow) {
  Build(true);
  showButton->Press();
  EXPECT_TRUE(target->gameObject()->activeSelf());
  EXPECT_EQ(animator->currentStateName(), "FadeIn");
  Seconds(1);

  showButton->Press();
  EXPECT_EQ(animator->currentStateName(), "FadeOut");
  Seconds(0.4);
  EXPECT_TRUE(target->gameObject()->activeSelf()) << "the fade-out plays first";
  Seconds(0.2);
  EXPECT_FALSE(target->gameObject()->activeSelf());

  // Shown again inside the half second: the pending hide still runs.
  showButton->Press();
  Seconds(0.5);
  // This press starts a hide that is due in 0.5 s. The next one, 0.2 s later, shows the button
  // again but does not cancel it. After 0.4 s more, 0.6 s in total, the hide has run: the object
  // is inactive while isVisible still reports the later press.
  showButton->Press();
  Seconds(0.2);
  showButton->Press();
  EXPECT_TRUE(toggle->isVisible);
  EXPECT_TRUE(target->gameObject()->activeSelf());
  Seconds(0.4);
  EXPECT_TRUE(toggle->isVisible);
  EXPECT_FALSE(target->gameObject()->activeSelf());
}

}  // namespace
}  // namespace dj::test
