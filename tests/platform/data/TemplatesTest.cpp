// Templates: loading into the template scene (data only, no callbacks), Instantiate's
// remapping of internal references, placement in scene files with overrides, and the
// failure cases (missing file, a template containing itself, unsafe paths).
#include "platform/data/Templates.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "platform/data/SceneFile.h"

namespace dj::test {
namespace {

// Templates::Get loads a template file into the engine's template scene and returns its root,
// which later calls return again. Engine::Instantiate copies that root into the active scene, and
// a scene file does likewise through its "template" key, applying "overrides" to the copy. Most
// checks therefore compare pointers to tell template, copy and outside objects apart, and confirm
// that work on a copy leaves the shared template as it was.
class TemplatesTest : public DataFixture {};

TEST_F(TemplatesTest, LoadsOnceIntoTheTemplateSceneWithoutCallbacks) {
  SceneObject* car = Templates::Get("Vehicles/TestCar");
  ASSERT_TRUE(car);
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(car->scene(), &engine.templateScene());
  EXPECT_EQ(Templates::Get("Vehicles/TestCar"), car);
  EXPECT_EQ(Templates::PathOf(car), "Vehicles/TestCar");
  auto* p = car->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->awakeCalls, 0);
  // References inside a template are resolved at load, although its callbacks are held back;
  // copying depends on them being in place.
  EXPECT_EQ(p->target.get(), car->transform().Find("Body/Wheel")->gameObject());
  // Template objects are not part of the loaded scenes.
  EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(TemplatesTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
  SceneObject* car = Templates::Get("Vehicles/TestCar");
  ASSERT_TRUE(car);
  // wheelProbe's target is compared with this root later. Because Get returns the same pointer
  // each time, an unchanged reference must equal it exactly.
  SceneObject* cone = Templates::Get("Props/Cone");
  SceneObject* copy = engine.Instantiate(*car);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->scene(), &engine.activeScene());

  auto* root = copy->GetComponent<Probe>();
  SceneObject* body = copy->transform().Find("Body")->gameObject();
  SceneObject* wheel = copy->transform().Find("Body/Wheel")->gameObject();
  auto* wheelProbe = wheel->GetComponent<Probe>();
  // Internal: into the copy.
  EXPECT_EQ(root->target.get(), wheel);
  // Component references are remapped too: the wheel points to the Probe on the copied root, not
  // to the one in the template.
  EXPECT_EQ(wheelProbe->other.get(), root);
  ASSERT_EQ(root->wheels.size(), 1u);
  // Remapping reaches references nested in a list of records, not only the direct fields of a
  // component.
  EXPECT_EQ(root->wheels[0].pivot.get(), body);
  EXPECT_FLOAT_EQ(root->wheels[0].radius, 0.35f);
  // External: unchanged.
  EXPECT_EQ(wheelProbe->target.get(), cone);
  EXPECT_EQ(root->settings.get(), Resources::Load<TestSettings>("Test/Settings"));
  // The copy is live; the template still has had no callbacks.
  EXPECT_EQ(root->awakeCalls, 1);
  EXPECT_EQ(car->GetComponent<Probe>()->awakeCalls, 0);
}

TEST_F(TemplatesTest, SceneFilePlacesInstancesWithOverrides) {
  ASSERT_TRUE(engine.LoadSceneNow("Placed"));
  EXPECT_EQ(Errors(), "");
  Scene& s = engine.activeScene();
  SceneObject* car1 = s.FindByPath("Car1");
  SceneObject* car2 = s.FindByPath("TestCar");  // unnamed placement keeps the template's name
  ASSERT_TRUE(car1 && car2);
  EXPECT_EQ(car1->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(car2->transform().position(), Vector3(-5, 0, 0));

  SceneObject* wheel1 = s.FindByPath("Car1/Body/Wheel");
  EXPECT_EQ(car1->GetComponent<Probe>()->target.get(), wheel1);
  EXPECT_EQ(wheel1->GetComponent<Probe>()->count, 9);
  // Both cars come from one template, and only Car1 overrides the count, so 9 there and 0 here
  // show that overrides belong to a single placement.
  EXPECT_EQ(s.FindByPath("TestCar/Body/Wheel")->GetComponent<Probe>()->count, 0);
  EXPECT_FALSE(s.FindByPath("Car1/Body/Light")->activeSelf());
  EXPECT_TRUE(s.FindByPath("TestCar/Body/Light")->activeSelf());
  // The template itself is untouched by the overrides.
  SceneObject* tmpl = Templates::Get("Vehicles/TestCar");
  EXPECT_EQ(tmpl->transform().Find("Body/Wheel")->gameObject()->GetComponent<Probe>()->count, 0);

  auto* watcher = s.FindByPath("Watcher")->GetComponent<Probe>();
  // An object in the scene file can refer to a part inside a placed template by its ordinary scene
  // path, as if the part were written out there.
  EXPECT_EQ(watcher->target.get(), wheel1);
  EXPECT_EQ(watcher->other.get(), car1->GetComponent<Probe>());
  // Placing the copy and then overriding parts of it must still add up to a single Awake.
  EXPECT_EQ(car1->GetComponent<Probe>()->awakeCalls, 1);
}

TEST_F(TemplatesTest, MissingTemplateIsOneErrorAndAPlaceholder) {
  Scene& s = engine.activeScene();
  EXPECT_TRUE(SceneFile::LoadText(s, R"({"objects": [
      {"template": "Vehicles/Nope", "name": "Car", "overrides": [{"path": "Body", "active": false}]},
      {"name": "Rest"}]})", "case.json"));
  // The override for Body has nothing to act on, yet adds no second error: the missing template
  // accounts for it.
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  EXPECT_TRUE(log.Has(Log::Level::Error,
                      "case.json: Car: template: template 'Vehicles/Nope': no template file assets/templates/Vehicles/Nope.json"))
      << Errors();
  // The placeholder takes the name given in the placement, so the path Car still leads to an
  // object.
  EXPECT_TRUE(s.FindByPath("Car"));
  EXPECT_TRUE(s.FindByPath("Rest"));
}

TEST_F(TemplatesTest, BadOverrideIsOneError) {
  Scene& s = engine.activeScene();
  EXPECT_TRUE(SceneFile::LoadText(s, R"({"objects": [
      {"template": "Vehicles/TestCar", "name": "Car", "overrides": [
        {"path": "Body/Nope", "active": false},
        {"path": "Body/Wheel", "component": "Probe", "fields": {"count": 4}}]}]})", "case.json"));
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  EXPECT_TRUE(log.Has(Log::Level::Error, "case.json: Car: overrides[0]: template 'Vehicles/TestCar' has no object 'Body/Nope'"))
      << Errors();
  // The second override is applied although the first one failed, so each entry stands alone; the
  // error names the faulty one by its zero-based index.
  EXPECT_EQ(s.FindByPath("Car/Body/Wheel")->GetComponent<Probe>()->count, 4);
}

TEST_F(TemplatesTest, TemplateContainingItselfFailsOnceWithoutRecursing) {
  // The outer load succeeds. Only the inner placement, Again, fails, because it asks for Loop/A
  // while Loop/A is still being loaded.
  SceneObject* a = Templates::Get("Loop/A");
  ASSERT_TRUE(a);
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  EXPECT_TRUE(log.Has(Log::Level::Error,
                      "assets/templates/Loop/A.json: A/Again: template: template 'Loop/A': the template contains itself"))
      << Errors();
  EXPECT_EQ(a->transform().childCount(), 1);  // the placeholder
}

TEST_F(TemplatesTest, UnsafeOrMissingPathsAreRefused) {
  // The third path would lead back to an existing template and is refused for its ".." alone. A
  // missing template logs an error here, unlike a missing asset in Resources::LoadAny.
  const char* paths[] = {"../scenes/Forward", "/etc/passwd", "Vehicles/../Vehicles/TestCar", "", "Nope"};
  for (const char* p : paths) {
    log.Clear();
    EXPECT_EQ(Templates::Get(p), nullptr) << p;
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << p;
  }
  // Load hands the reason to the caller in its Result, where Get returns only null and leaves the
  // reason in the log.
  Result<SceneObject*> r = Templates::Load("../x");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "unsafe template path: \".\" and \"..\" components are not allowed");
}

}  // namespace
}  // namespace dj::test
