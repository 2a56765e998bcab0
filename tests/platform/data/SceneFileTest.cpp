// Scene files: two-phase loading with forward references, lifecycle after the fields,
// and one error line per problem with the rest of the file still loading.
#include "platform/data/SceneFile.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "platform/core/Layers.h"

namespace dj::test {
namespace {

// Scenes arrive by two routes. The engine's load calls name a scene file, while
// SceneFile::LoadText reads a text from the test into the active scene under an invented file
// name, which then opens the error lines. Faults inside a single object are logged and the load
// still succeeds, whereas a scene file that does not parse fails as a whole. Several tests share
// the Forward scene, with Spawner, Course/Goal, Off/Inner and Quiet, and each relies on a
// different part of it.
class SceneFileTest : public DataFixture {};

TEST_F(SceneFileTest, ForwardReferencesResolveBeforeAwake) {
  ASSERT_TRUE(engine.LoadSceneNow("Forward"));
  EXPECT_EQ(Errors(), "");
  Scene& s = engine.activeScene();
  SceneObject* spawner = s.FindByPath("Spawner");
  SceneObject* goal = s.FindByPath("Course/Goal");
  ASSERT_TRUE(spawner && goal);
  auto* sp = spawner->GetComponent<Probe>();
  auto* gp = goal->GetComponent<Probe>();
  ASSERT_TRUE(sp && gp);

  // Spawner comes first in the file and names objects created after it.
  EXPECT_EQ(sp->target.get(), goal);
  // The file names an object, and the reader picks from it the component that matches the field's
  // type, here a Probe.
  EXPECT_EQ(sp->other.get(), gp);
  EXPECT_EQ(sp->count, 3);
  // The two probes refer to each other, so no creation order could satisfy both; references have
  // to be resolved after all objects exist.
  EXPECT_EQ(gp->other.get(), sp);
  // Awake ran once, after every field of the file was in place.
  EXPECT_EQ(sp->awakeCalls, 1);
  EXPECT_TRUE(sp->awakeSawTarget);
  // 2.5 differs from the Probe default of 1.5, so an Awake that ran before the fields were read
  // would show up here.
  EXPECT_FLOAT_EQ(gp->awakeSpeed, 2.5f);
  EXPECT_EQ(sp->enableCalls, 1);
}

TEST_F(SceneFileTest, ReadsObjectPropertiesAndEveryFieldKind) {
  ASSERT_TRUE(engine.LoadSceneNow("Forward"));
  SceneObject* goal = engine.activeScene().FindByPath("Course/Goal");
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->tag(), "Finish");
  EXPECT_EQ(goal->layer(), Layers::NameToLayer("ZVK_Prop"));
  EXPECT_EQ(goal->transform().localPosition(), Vector3(1, 2, 3));
  // The rotation is held as a quaternion and converted back to angles, which costs some precision,
  // hence a tolerance where the other values compare exactly.
  EXPECT_NEAR(goal->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(goal->transform().localScale(), Vector3(2, 2, 2));

  auto* p = goal->GetComponent<Probe>();
  EXPECT_EQ(p->mode, DriveMode::AWD);
  EXPECT_EQ(p->label, "goal");
  EXPECT_EQ(p->offset, Vector3(0, 1, 0));
  ASSERT_EQ(p->wheels.size(), 2u);
  EXPECT_FLOAT_EQ(p->wheels[0].radius, 0.4f);
  EXPECT_EQ(p->wheels[0].pivot.get(), engine.activeScene().FindByPath("Spawner"));
  EXPECT_FLOAT_EQ(p->wheels[1].radius, 0.3f);  // default kept
  // Each list element starts as a default WheelSpec and takes only the keys it is given: this one
  // sets index and leaves radius alone.
  EXPECT_EQ(p->wheels[1].index, 2);
  ASSERT_TRUE(p->settings);
  EXPECT_FLOAT_EQ(p->settings->gravity, 3.5f);
  // Pointer equality shows that the scene uses the shared asset, so a change made through one
  // reference is seen by the others.
  EXPECT_EQ(p->settings.get(), Resources::Load<TestSettings>("Test/Settings"));
}

TEST_F(SceneFileTest, InactiveAndDisabledFollowTheLifecycle) {
  ASSERT_TRUE(engine.LoadSceneNow("Forward"));
  Scene& s = engine.activeScene();
  SceneObject* off = s.FindByPath("Off");
  auto* inner = s.FindByPath("Off/Inner")->GetComponent<Probe>();
  EXPECT_FALSE(off->activeSelf());
  EXPECT_FALSE(inner->gameObject()->activeInHierarchy());
  // The inactive parent holds back even Awake, not just OnEnable, until the object first becomes
  // active in the hierarchy.
  EXPECT_EQ(inner->awakeCalls, 0);
  auto* quiet = s.FindByPath("Quiet")->GetComponent<Probe>();
  EXPECT_FALSE(quiet->enabled());
  // A disabled component on an active object differs from an inactive object: it gets its Awake
  // and misses only OnEnable.
  EXPECT_EQ(quiet->awakeCalls, 1);
  EXPECT_EQ(quiet->enableCalls, 0);

  // Activating the parent delivers both held-back callbacks to the child within this call; no
  // engine tick is needed.
  off->SetActive(true);
  EXPECT_EQ(inner->awakeCalls, 1);
  EXPECT_EQ(inner->enableCalls, 1);
}

TEST_F(SceneFileTest, DirectLoadAlsoDefersCallbacks) {
  Scene& s = engine.activeScene();
  // A names B before B exists, so an Awake run while A was being created would find the target
  // empty.
  ASSERT_TRUE(SceneFile::LoadText(s, R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"target": "B"}}]},
      {"name": "B"}]})", "direct.json"));
  auto* a = s.FindByPath("A")->GetComponent<Probe>();
  EXPECT_EQ(a->awakeCalls, 1);
  EXPECT_TRUE(a->awakeSawTarget);
}

// Each case: an object "Canvas/Timer" carrying the faulty data, and a sibling root
// "Rest" that must still load. The case's error is the only error logged.
struct ErrorCase {
  // Becomes part of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* timer;  // the Timer object's JSON members
  // The error text in full, starting with the file name and the object path and, for a field, its
  // path down to the list index.
  const char* message;
};

// In every case a Probe count of 1 comes after the fault. As count defaults to 0, a value of 1
// proves that reading went on past the error. A new case needs the same, because the test checks
// count on whatever Probe the timer ends up with.
const ErrorCase kErrorCases[] = {
    {"UnknownComponent", R"("components": [{"type": "NoSuchComp"}, {"type": "Probe", "fields": {"count": 1}}])",
     "case.json: Canvas/Timer: unknown component type 'NoSuchComp'"},
    {"UnknownField", R"("components": [{"type": "Probe", "fields": {"cuont": 1, "count": 1}}])",
     "case.json: Canvas/Timer: Probe.cuont: unknown field 'cuont' of Probe"},
    {"WrongType", R"("components": [{"type": "Probe", "fields": {"speed": "abc", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.speed: expected a number, got \"abc\""},
    {"DanglingPath", R"("components": [{"type": "Probe", "fields": {"target": "Canvas/Nope", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.target: no object at path 'Canvas/Nope'"},
    {"DanglingId", R"("components": [{"type": "Probe", "fields": {"target": "#nope", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.target: no object with id 'nope'"},
    {"MissingComponentOnTarget", R"("components": [{"type": "Probe", "fields": {"other": "Canvas", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.other: 'Canvas' has no Probe component"},
    {"BadEnumName", R"("components": [{"type": "Probe", "fields": {"mode": "XWD", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.mode: unknown value \"XWD\" (expected one of FWD, RWD, AWD)"},
    {"BadNestedRecordField", R"("components": [{"type": "Probe", "fields": {"wheels": [{}, {"radius": true}], "count": 1}}])",
     "case.json: Canvas/Timer: Probe.wheels[1].radius: expected a number, got true"},
    {"AssetOfOtherType", R"("components": [{"type": "Probe", "fields": {"settings": "@Test/Other", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.settings: asset 'Test/Other' is a OtherSettings, not a TestSettings"},
    {"UnsafeAssetPath", R"("components": [{"type": "Probe", "fields": {"settings": "@../../secret", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.settings: unsafe asset path '../../secret': \".\" and \"..\" components are not allowed"},
    {"MissingAsset", R"("components": [{"type": "Probe", "fields": {"settings": "@Test/Nothing", "count": 1}}])",
     "case.json: Canvas/Timer: Probe.settings: no asset 'Test/Nothing'"},
    {"UnknownLayer", R"("layer": "Nope", "components": [{"type": "Probe", "fields": {"count": 1}}])",
     "case.json: Canvas/Timer: layer: unknown layer 'Nope'"},
    {"UnknownObjectKey", R"("positon": [1, 2, 3], "components": [{"type": "Probe", "fields": {"count": 1}}])",
     "case.json: Canvas/Timer: unknown key 'positon'"},
    {"BadPosition", R"("position": [1, "x", 3], "components": [{"type": "Probe", "fields": {"count": 1}}])",
     "case.json: Canvas/Timer: position: expected a list of numbers, got a list"},
    {"AbstractComponent", R"("components": [{"type": "Component"}, {"type": "Probe", "fields": {"count": 1}}])",
     "case.json: Canvas/Timer: component type 'Component' cannot be created (it is abstract)"},
};

// Adds a parameter to the fixture, so each ErrorCase runs as a test of its own with a new fixture
// object, and one case's log lines cannot count against another.
class SceneFileErrors : public DataFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFileErrors, LogsOneLineAndLoadsTheRest) {
  const ErrorCase& c = GetParam();
  std::string text = std::string(R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Timer", )") + c.timer + R"(}]},
      {"name": "Rest", "components": [{"type": "Probe", "fields": {"count": 7}}]}]})";
  Scene& s = engine.activeScene();
  // The load reports success despite the logged error, so a caller cannot use the result to learn
  // whether every object was read in full.
  EXPECT_TRUE(SceneFile::LoadText(s, text, "case.json"));
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  std::string expected = c.message;
  EXPECT_TRUE(log.Has(Log::Level::Error, expected)) << "expected: " << expected << "\ngot:\n" << Errors();
  for (auto& l : log.lines())
    if (l.level == Log::Level::Error) { EXPECT_EQ(l.tag, "Scene"); }

  // Rest comes after Canvas in the list, so finding it with count 7 shows that the fault did not
  // end the walk over the roots.
  SceneObject* rest = s.FindByPath("Rest");
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->GetComponent<Probe>()->count, 7);
  SceneObject* timer = s.FindByPath("Canvas/Timer");
  ASSERT_TRUE(timer);
  // The timer's other data still loaded.
  if (auto* p = timer->GetComponent<Probe>()) { EXPECT_EQ(p->count, 1); }
}

// The lambda replaces the default numeric suffix, so a failure is reported as, for example,
// LogsOneLineAndLoadsTheRest/WrongType.
INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, AFirstSceneThatDoesNotParseFailsWithTheFileLineAndColumn) {
  EXPECT_FALSE(engine.LoadSceneNow("Broken"));
  ASSERT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  EXPECT_TRUE(log.Contains("assets/scenes/Broken.json: line 2, column 16: ")) << Errors();
  // The failed scene must not have become the active one, not even as an empty scene bearing its
  // name.
  EXPECT_NE(engine.activeScene().name(), "Broken");
}

TEST_F(SceneFileTest, ALaterLoadThatDoesNotParseKeepsTheCurrentSceneRunning) {
  ASSERT_TRUE(engine.LoadSceneNow("Forward"));
  // The pointer is kept to compare after the failed loads: the same address shows that the scene
  // was left standing and not torn down and read again from its file.
  SceneObject* spawner = engine.activeScene().FindByPath("Spawner");
  ASSERT_TRUE(spawner);
  log.Clear();
  // Both kinds of load run in one engine, so the second pass also shows that the first failure
  // left it able to load and tick.
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous" : "at the end of the frame");
    std::shared_ptr<AsyncOperation> op;
    // The assignment inside the assertion is intended: it stores the operation and checks that it
    // is not null.
    if (async) ASSERT_TRUE(op = engine.LoadSceneAsync("Broken"));
    else ASSERT_TRUE(engine.LoadScene("Broken"));  // the name exists; the text is checked at the switch
    // The call above only requests the load, so frames have to run before the error can appear.
    // The count of one afterwards also shows that a failed load is not retried each frame.
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
    EXPECT_TRUE(log.Contains("assets/scenes/Broken.json: line 2, column 16: ")) << Errors();
    EXPECT_TRUE(log.Contains("'Forward' stays")) << Errors();
    EXPECT_EQ(engine.activeScene().name(), "Forward");
    EXPECT_EQ(engine.activeScene().FindByPath("Spawner"), spawner);
    // A failed asynchronous load still ends as done, so code that waits for isDone does not wait
    // forever.
    if (op) { EXPECT_TRUE(op->isDone()); }
    log.Clear();
  }
}

TEST_F(SceneFileTest, MalformedTopLevelIsOneError) {
  // The faults are a list at the top, "objects" that is not a list, an unknown top-level key and
  // an entry that is not an object.
  const char* cases[] = {R"([1, 2])", R"({"objects": 5})", R"({"objects": [], "extra": 1})", R"({"objects": [3]})"};
  for (const char* text : cases) {
    log.Clear();
    Engine& e = engine;
    (void)SceneFile::LoadText(e.activeScene(), text, "top.json");
    // The result of LoadText is deliberately ignored, so this test fixes only the number of errors
    // and not whether such a load counts as successful.
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << text << "\n" << Errors();
  }
}

TEST_F(SceneFileTest, DeepHierarchyIsCutWithOneError) {
  std::string text = R"({"objects": [)";
  const int depth = 300;
  // Each pass opens one more object inside the previous one's children; the next loop closes them
  // all, giving a single chain 300 levels deep.
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  text += "]}";
  EXPECT_TRUE(SceneFile::LoadText(engine.activeScene(), text, "deep.json"));
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << Errors();
  // The chain has one object per level, so 100 objects mean that the depth limit is 100. The other
  // 200 are dropped under a single error, not one each.
  EXPECT_EQ(engine.activeScene().objects().size(), 100u);
}

TEST_F(SceneFileTest, SceneNamesMustBeSafeRelativeNames) {
  EXPECT_TRUE(SceneFile::Exists("Forward"));
  EXPECT_FALSE(SceneFile::Exists("Nope"));
  EXPECT_FALSE(SceneFile::Exists("../assets/scenes/Forward"));
  EXPECT_FALSE(SceneFile::Exists("/etc/passwd"));
  // The engine's own load call turns down such a name as well, so it offers no way round the check
  // in Exists.
  EXPECT_FALSE(engine.LoadSceneNow("../scenes/Forward"));
}

}  // namespace
}  // namespace dj::test
