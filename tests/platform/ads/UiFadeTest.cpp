// UI fades through the animation module: an Animator playing "FadeIn"/"FadeOut" drives a
// CanvasGroup's alpha and a graphic's colour channels by the bindings the ads module
// registers at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ads/AdsModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj {
namespace {

TEST(UiFades, AnimatorFadesGroupAlphaAndGraphicColour) {
  Log::SetEcho(false);
  LogCapture log;
  AdsModule ads;  // its start-up registers the UI bindings
  Engine engine;
  AnimationClip fadeIn, fadeOut, pop;
  fadeIn.SetName("FadeIn");
  fadeOut.SetName("FadeOut");
  pop.SetName("Pop");
  fadeIn.AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
  fadeOut.AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 1, 0.5f, 0));
  // Clips name the concrete widget or its Graphic base; both reach the colour.
  fadeOut.AddCurve("Icon", "Image", "color.a", AnimationCurve::Linear(0, 1, 0.5f, 0.2f));
  fadeOut.AddCurve("Icon", "Image", "color.r", AnimationCurve::Linear(0, 1, 0.5f, 0.5f));
  fadeOut.AddCurve("Label", "Graphic", "alpha", AnimationCurve::Linear(0, 1, 0.5f, 0));
  pop.AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 2));  // overshoots 1
  AnimatorController controller;
  AnimatorLayer& base = controller.Layer(0);
  base.AddState("Idle", nullptr);
  base.AddState("FadeIn", &fadeIn);
  base.AddState("FadeOut", &fadeOut);
  base.AddState("Pop", &pop);

  SceneObject* menu = engine.activeScene().CreateObject("Menu");
  auto* group = menu->AddComponent<CanvasGroup>();
  auto* icon = engine.activeScene().CreateObject("Icon", &menu->transform())->AddComponent<Image>();
  auto* label = engine.activeScene().CreateObject("Label", &menu->transform())->AddComponent<Text>();
  auto* anim = menu->AddComponent<Animator>();
  anim->controller = &controller;
  engine.Tick(0.1);

  anim->Play("FadeOut");
  engine.Tick(0.25);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  EXPECT_NEAR(icon->color.a, 0.6f, 1e-4);
  EXPECT_NEAR(icon->color.r, 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(icon->color.g, 1) << "unanimated channels keep their value";
  EXPECT_NEAR(label->color.a, 0.5f, 1e-4);
  engine.Tick(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_NEAR(icon->color.a, 0.2f, 1e-4);
  EXPECT_FLOAT_EQ(label->color.a, 0);

  anim->Play("FadeIn");
  EXPECT_FLOAT_EQ(group->alpha, 0);
  engine.Tick(0.25);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);

  anim->Play("Pop");
  engine.Tick(0.4);
  EXPECT_FLOAT_EQ(group->alpha, 1) << "UI alpha is clamped to 0..1";
  EXPECT_EQ(log.Count(Log::Level::Warning), 0) << "every property was found";
  Log::SetEcho(true);
}

}  // namespace
}  // namespace dj
