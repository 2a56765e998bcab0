// Clips and controllers from resource files, as scenes reference them.
#include <gtest/gtest.h>

#include "AnimTestTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/ResourceFiles.h"

namespace dj {
namespace {

TEST(AnimationFiles, ControllerAndClipLoadAndRun) {
  // The resource store is process-wide, so the test empties it before pointing it at the fixtures,
  // and again at the end, to keep assets from crossing between tests.
  Resources::Clear();
  Resources::SetRoot(std::string(DJ_TEST_DATA) + "/fixtures");
  ResourceFiles::Install();
  auto* controller = Resources::Load<AnimatorController>("anim/ButtonController");
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->layers.size(), 1u);
  const AnimatorLayer& layer = controller->layers[0];
  ASSERT_EQ(layer.states.size(), 2u);
  const AnimationClip* clip = layer.states[1].clip.get();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip, Resources::Load<AnimationClip>("anim/Fade")) << "one shared clip asset";
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  ASSERT_EQ(controller->parameters.size(), 1u);
  EXPECT_EQ(controller->parameters[0].type, AnimatorParameter::Type::Bool);
  ASSERT_EQ(layer.transitions.size(), 1u);
  EXPECT_EQ(layer.transitions[0].conditions[0].mode, AnimatorCondition::Mode::If);

  Engine engine;
  SceneObject* button = engine.activeScene().CreateObject("Button");
  SceneObject* label = engine.activeScene().CreateObject("Label", &button->transform());
  auto* lamp = button->AddComponent<TestLamp>();
  auto* anim = button->AddComponent<Animator>();
  anim->controller = controller;
  engine.Tick(0.1);
  EXPECT_TRUE(anim->IsInState("Hidden"));
  // Hidden is entered first and leaves the lamp's own starting alpha of 1 alone.
  EXPECT_FLOAT_EQ(lamp->alpha, 1);
  anim->SetBool("Visible", true);
  engine.Tick(0.1);
  EXPECT_TRUE(anim->IsInState("FadeIn"));
  // The frame that takes the transition ends on the clip's start pose: alpha is 0, although the
  // frame lasted 0.1 s.
  EXPECT_FLOAT_EQ(lamp->alpha, 0);
  EXPECT_FLOAT_EQ(label->transform().localPosition().y, -10);
  engine.Tick(0.25);
  // A slope of 2 per second over 0.5 s climbs from 0 to 1, so 0.25 s into the clip gives 0.5.
  EXPECT_NEAR(lamp->alpha, 0.5f, 1e-4) << "explicit tangents of 2 make the fade linear";
  Resources::Clear();
}

}  // namespace
}  // namespace dj
