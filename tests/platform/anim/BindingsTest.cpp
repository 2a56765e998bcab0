// Clips driving lights, materials and UI widgets through the platform's own bindings, with
// no ads module in the process: a scene file's Animator plays a clip over all three, and UI
// fades keep their clamping and untouched channels.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceFiles.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj {
namespace {

// Gives null when either the object or the component is missing, so callers check the result
// before using it.
template <class T>
T* Find(Engine& engine, const char* path) {
  SceneObject* o = engine.Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}

TEST(AnimationBindings, SceneClipDrivesLightMaterialAndUi) {
  Log::SetEcho(false);
  LogCapture log;
  Resources::Clear();
  Resources::SetRoot(std::string(DJ_TEST_DATA) + "/fixtures");
  ResourceFiles::Install();
  Engine engine;
  // Values starting with "@" name assets below the resource root. Screen and Other deliberately
  // list the same material, so that a change leaking from one to the other would show.
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
      {"name": "Stage", "components": [{"type": "Animator", "fields": {"controller": "@anim/ShowController"}}],
       "children": [
         {"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": 1, "color": [1, 1, 1, 1]}}]},
         {"name": "Screen", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["@anim/Screen"]}}]},
         {"name": "Hud", "components": [{"type": "CanvasGroup"}, {"type": "Image"}]}]},
      {"name": "Other", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["@anim/Screen"]}}]}]})",
                                  "show.json"));
  // Both frames count towards the clip, so the values below are those at 0.5 s.
  engine.Tick(0.25);  // the default state plays from the first frame
  engine.Tick(0.25);
  auto* lamp = Find<Light>(engine, "Stage/Lamp");
  auto* screen = Find<MeshRenderer>(engine, "Stage/Screen");
  auto* other = Find<MeshRenderer>(engine, "Other");
  auto* fill = Find<Image>(engine, "Stage/Hud");
  auto* group = Find<CanvasGroup>(engine, "Stage/Hud");
  // A missing object or component stops the test here, before the pointers are used.
  ASSERT_TRUE(lamp && screen && other && fill && group);
  EXPECT_NEAR(lamp->intensity, 2, 1e-3);
  EXPECT_NEAR(lamp->color.g, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(lamp->color.r, 1) << "unanimated channels keep their value";
  // A result above 1 is the point of this check: the 0..1 limit on UI alpha must not reach
  // material colours.
  EXPECT_NEAR(screen->sharedMaterial()->GetColor("_EmissionColor").r, 1.5f, 1e-3) << "HDR emission is not clamped";
  EXPECT_NEAR(screen->sharedMaterial()->GetFloat("_Glossiness"), 0.5f, 1e-3);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-3);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3);

  // The animated renderer drew on its own copy: the asset and its other user are untouched.
  const Material* asset = Resources::Load<Material>("anim/Screen");
  ASSERT_NE(asset, nullptr);
  // Compares addresses: the animated renderer has a material object of its own, while the other
  // still holds the loaded asset.
  EXPECT_NE(screen->sharedMaterial(), asset);
  EXPECT_EQ(other->sharedMaterial(), asset);
  // The asset keeps 0 and 0.2 where the copy has 1.5 and 0.5. Writing to the shared asset would
  // have changed each renderer that uses it.
  EXPECT_FLOAT_EQ(asset->GetColor("_EmissionColor").r, 0);
  EXPECT_FLOAT_EQ(asset->GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(log.Count(Log::Level::Warning) + log.Count(Log::Level::Error), 0) << "every property was found";
  // Drops the fixture assets so that later tests don't find them in the shared store.
  Resources::Clear();
  Log::SetEcho(true);
}

// Builds its clips in code, with no resource files, and runs a normal fade first, then curves that
// leave the allowed range.
TEST(AnimationBindings, UiFadesClampAndKeepOtherChannels) {
  Log::SetEcho(false);
  LogCapture log;
  Engine engine;
  AnimationClip fadeOut, pop;
  // Clips name the concrete widget or its Graphic base; both reach the colour.
  fadeOut.AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 1, 0.5f, 0));
  fadeOut.AddCurve("Icon", "Image", "color.a", AnimationCurve::Linear(0, 1, 0.5f, 0.2f));
  fadeOut.AddCurve("Icon", "Image", "color.r", AnimationCurve::Linear(0, 1, 0.5f, 0.5f));
  fadeOut.AddCurve("Label", "Graphic", "alpha", AnimationCurve::Linear(0, 1, 0.5f, 0));
  pop.AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 2));  // overshoots 1
  // At the 0.4 s checked below, the raw curves give 1.6 for the group's alpha and -1.6 for the
  // intensity, so both limits are really put to use.
  pop.AddCurve("Lamp", "Light", "intensity", AnimationCurve::Linear(0, 0, 0.5f, -2));  // undershoots 0
  AnimatorController controller;
  AnimatorLayer& base = controller.Layer(0);
  base.AddState("Idle", nullptr);
  base.AddState("FadeOut", &fadeOut);
  base.AddState("Pop", &pop);

  SceneObject* menu = engine.activeScene().CreateObject("Menu");
  auto* group = menu->AddComponent<CanvasGroup>();
  auto* icon = engine.activeScene().CreateObject("Icon", &menu->transform())->AddComponent<Image>();
  auto* label = engine.activeScene().CreateObject("Label", &menu->transform())->AddComponent<Text>();
  auto* lamp = engine.activeScene().CreateObject("Lamp", &menu->transform())->AddComponent<Light>();
  auto* anim = menu->AddComponent<Animator>();
  anim->controller = &controller;
  // One frame in the clipless Idle state, which leaves the widgets at their initial values before
  // the fade.
  engine.Tick(0.1);

  anim->Play("FadeOut");
  engine.Tick(0.25);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  // Halfway through, alpha going from 1 to 0.2 is at 0.6, and red going from 1 to 0.5 is at 0.75.
  EXPECT_NEAR(icon->color.a, 0.6f, 1e-4);
  EXPECT_NEAR(icon->color.r, 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(icon->color.g, 1) << "unanimated channels keep their value";
  // The curve names Graphic and "alpha", yet it lands in the Text's colour: the lookup accepts the
  // base type, and alpha there means color.a.
  EXPECT_NEAR(label->color.a, 0.5f, 1e-4);

  // Pop has no Icon or Label curves; it drives only the group and the lamp.
  anim->Play("Pop");
  engine.Tick(0.4);
  EXPECT_FLOAT_EQ(group->alpha, 1) << "UI alpha is clamped to 0..1";
  EXPECT_FLOAT_EQ(lamp->intensity, 0) << "a light's intensity stays at 0 and above";
  EXPECT_EQ(log.Count(Log::Level::Warning), 0) << "every property was found";
  Log::SetEcho(true);
}

}  // namespace
}  // namespace dj
