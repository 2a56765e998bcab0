// The loadout: defaults, the stored JSON text, load/save/delete, bad stored text, the
// initialise methods, autoSave and each manager writing its part back.
#include "CustomizationFixture.h"

namespace dj::test {
namespace {

using Method = ZVK_Customizer::InitializeMethod;

// Follows a loadout from Prefs text to the vehicle and back. Car() loads the text under the key,
// depending on the initialise method, and later frames apply it through the managers. A change
// made through a manager goes into the customizer's loadout and, while autoSave is on, straight
// into Prefs. Tests therefore compare three copies: the loadout in memory, the stored text and the
// visible state. Several of them delete the key first, so that finding it again proves a save.
TEST_F(CustomizationTest, AbsentKeyStartsFromTheDefaultLoadout) {
  ZVK_CarControllerV4* car = Car();
  const Color ownPaint = bodyPaint->color();
  Frames(3);
  const ZVK_Customizer_Loadout& l = customizer->GetLoadout();
  EXPECT_FALSE(l.HasPaint());
  EXPECT_EQ(l.spoiler, -1);
  EXPECT_EQ(l.siren, -1);
  EXPECT_EQ(l.wheel, -1);
  EXPECT_EQ(l.neonIndex, -1);
  EXPECT_EQ(l.engineLevel + l.brakeLevel + l.handlingLevel + l.speedLevel, 0);
  EXPECT_EQ(shell->materials()[0]->color(), ownPaint) << "no paint keeps the body's own colour";
  for (auto& s : customizer->SpoilerManager()->spoilers) EXPECT_FALSE(s->gameObject()->activeSelf());
  for (auto& s : customizer->SirenManager()->sirens) EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(car->maxEngineTorque, 300);
  EXPECT_FALSE(Prefs::HasKey("TestCar")) << "applying the defaults writes nothing";
  EXPECT_EQ(Errors(), "");
}

// Pins the names and order of the stored keys, since saved loadouts depend on the names.
TEST_F(CustomizationTest, StoredTextHasTheRecordKeysInOrder) {
  Car();
  customizer->Save();
  const std::string text = Prefs::GetString("TestCar");
  size_t at = 0;
  // Each search starts where the previous key was found, so a key that exists but comes too early
  // also fails. The last four lie inside the nested customizationData.
  for (const char* key : {"paint", "spoiler", "siren", "wheel", "engineLevel", "handlingLevel", "brakeLevel", "speedLevel",
                          "decalIndexFront", "decalIndexBack", "decalIndexLeft", "decalIndexRight", "neonIndex",
                          "customizationData", "initialized", "suspensionDistanceFront", "headlightColor", "wheelSmokeColor"}) {
    const size_t found = text.find(std::string("\"") + key + "\"", at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order in " << text;
    at = found;
  }
  // No paint is stored as white with alpha 0, with the numbers written as 1.0 and 0.0.
  EXPECT_NE(text.find(R"("paint":{"r":1.0,"g":1.0,"b":1.0,"a":0.0})"), std::string::npos) << text;
}

TEST_F(CustomizationTest, SavedLoadoutComesBackOnTheNextVehicleAndDeleteForgetsIt) {
  Car();
  Frames(2);
  customizer->PaintManager()->Paint({0, 0, 1, 1});
  customizer->SpoilerManager()->Upgrade(2);
  customizer->SirenManager()->Upgrade(1);
  // Two calls give level 2, which takes the torque from 300 to 324, 8 percent more.
  customizer->UpgradeManager()->UpgradeEngine();
  customizer->UpgradeManager()->UpgradeEngine();
  customizer->NeonManager()->Upgrade(neonMaterials[1]);
  // Spot 2 is the left side, so the index comes back as decalIndexLeft.
  customizer->DecalManager()->Upgrade(2, decalMaterials[0]);

  // A second vehicle with the same key, as the next scene would spawn it.
  ZVK_Customizer* first = customizer;
  // Car() overwrites customizer and shell, so the checks below look at the second vehicle, which
  // reads what the first one saved. It stands 10 units away along x so that the two bodies do not
  // overlap.
  ZVK_CarControllerV4* next = Car("TestCar", Method::Start, true, {10, 0.02f, 0});
  Frames(2);
  ASSERT_NE(customizer, first);
  const ZVK_Customizer_Loadout& l = customizer->GetLoadout();
  EXPECT_EQ(l.paint, Color(0, 0, 1, 1));
  EXPECT_EQ(l.spoiler, 2);
  EXPECT_EQ(l.siren, 1);
  EXPECT_EQ(l.engineLevel, 2);
  EXPECT_EQ(l.neonIndex, 1);
  EXPECT_EQ(l.decalIndexLeft, 0);
  EXPECT_EQ(shell->materials()[0]->color(), Color(0, 0, 1, 1));
  EXPECT_TRUE(customizer->SpoilerManager()->spoilers[2]->gameObject()->activeSelf());
  EXPECT_FALSE(customizer->SpoilerManager()->spoilers[0]->gameObject()->activeSelf());
  EXPECT_TRUE(customizer->SirenManager()->sirens[1]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(next->maxEngineTorque, 324);
  EXPECT_TRUE(customizer->NeonManager()->Neon()->gameObject()->activeSelf());

  // With autoSave on, the settings manager's restore would write the key again during Delete, and
  // the next check would fail.
  customizer->autoSave = false;
  customizer->Delete();
  EXPECT_FALSE(Prefs::HasKey("TestCar"));
  EXPECT_EQ(customizer->GetLoadout().spoiler, -1);
  EXPECT_FLOAT_EQ(next->maxEngineTorque, 300);
  EXPECT_FALSE(customizer->SpoilerManager()->spoilers[2]->gameObject()->activeSelf());
  EXPECT_FALSE(customizer->NeonManager()->Neon()->gameObject()->activeSelf());
  // The renderer may still hold its own copy, so colours are compared and not material pointers.
  EXPECT_EQ(shell->materials()[0]->color(), bodyPaint->color()) << "the body's own colour again";
  EXPECT_EQ(Errors(), "");
}

TEST_F(CustomizationTest, DeleteWithAutoSaveStoresTheDefaultsThroughTheSettingsManager) {
  Car();
  Frames(2);
  customizer->SpoilerManager()->Upgrade(1);
  customizer->Delete();
  ASSERT_TRUE(Prefs::HasKey("TestCar")) << "the settings manager's restore saves again";
  EXPECT_EQ(Stored("TestCar").spoiler, -1);
  // The settings do not return to the plain record defaults. The manager restores what it recorded
  // from the vehicle, and that is what gets saved.
  EXPECT_FLOAT_EQ(Stored("TestCar").customizationData.suspensionSpringForceFront,
                  customizer->CustomizationManager()->customizationDataDefault.suspensionSpringForceFront)
      << "it carries the vehicle's own values the settings manager recorded";
  // 55000 is the front spring force of a fresh loadout, so finding it here would mean that the
  // vehicle's values were not carried over.
  EXPECT_NE(Stored("TestCar").customizationData.suspensionSpringForceFront, 55000);
}

TEST_F(CustomizationTest, StoredTextThatIsNotALoadoutKeepsTheCurrentOne) {
  const std::string good = [] {
    ZVK_Customizer_Loadout l;
    l.spoiler = 1;
    l.engineLevel = 3;
    return JsonRecord::ToJson(l);
  }();
  // In the wrong type case paint is a number but spoiler 2 is valid. The loadout must still show
  // spoiler 1, so one bad field rejects the whole text and nothing is taken over in part.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "spoiler=1"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"wrong type", R"({"paint": 5, "spoiler": 2})"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass starts from the good text and a new car, so no case depends on the one before it.
    Prefs::SetString("TestCar", good);
    Car();
    Frames(1);
    ASSERT_EQ(customizer->GetLoadout().spoiler, 1);
    // Start-up messages are dropped here, so the single warning counted below comes from Load.
    log.Clear();
    Prefs::SetString("TestCar", c.text);
    customizer->Load();
    EXPECT_EQ(customizer->GetLoadout().spoiler, 1);
    EXPECT_EQ(customizer->GetLoadout().engineLevel, 3);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << Errors();
    EXPECT_TRUE(log.Contains("'TestCar'")) << Errors();
  }
}

TEST_F(CustomizationTest, KeysMissingFromAnOlderTextTakeTheDefaults) {
  Car();
  Frames(1);
  // These two values exist only in memory and are absent from the text below. Load must replace
  // them with the defaults -1 and 0: valid text with missing keys starts from a fresh loadout,
  // whereas unreadable text leaves the current one alone.
  customizer->GetLoadout().neonIndex = 1;
  customizer->GetLoadout().brakeLevel = 4;
  Prefs::SetString("TestCar", R"({"paint": {"r": 0, "g": 1, "b": 0, "a": 1}, "spoiler": 0})");
  customizer->Load();
  const ZVK_Customizer_Loadout& l = customizer->GetLoadout();
  EXPECT_EQ(l.paint, Color(0, 1, 0, 1));
  EXPECT_EQ(l.spoiler, 0);
  EXPECT_EQ(l.neonIndex, -1);
  EXPECT_EQ(l.brakeLevel, 0);
  EXPECT_FLOAT_EQ(l.customizationData.suspensionSpringForceFront, 55000);
  EXPECT_EQ(Errors(), "");
}

TEST_F(CustomizationTest, InitializeMethodsDecideWhenTheLoadoutIsLoadedAndApplied) {
  ZVK_Customizer_Loadout saved;
  saved.spoiler = 0;
  // The three flags are read after Car(), before any frame, and after two frames. Awake and
  // OnEnable do all their work during activation. Start and DelayedWithFixedUpdate load during
  // activation but apply in the frames that follow. None does neither.
  const struct {
    Method method;
    bool loadedAtCreation, appliedAfterStart, appliedAfterStep;
  } cases[] = {
      {Method::Awake, true, true, true},
      {Method::OnEnable, true, true, true},
      {Method::Start, true, false, true},
      {Method::DelayedWithFixedUpdate, true, false, true},
      {Method::None, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    Prefs::SetString("TestCar", JsonRecord::ToJson(saved));
    Car("TestCar", c.method);
    // Spoiler is 0 in the stored text and -1 by default, so 0 means that the text was read.
    EXPECT_EQ(customizer->GetLoadout().spoiler == 0, c.loadedAtCreation);
    // Found by its path below the customizer, so the check does not go through the spoiler
    // manager.
    SceneObject* spoiler = customizer->gameObject()->transform().Find("Spoilers/Spoiler_0")->gameObject();
    EXPECT_EQ(spoiler->activeSelf(), c.appliedAfterStart) << "before the first frame";
    Frames(2);
    EXPECT_EQ(spoiler->activeSelf(), c.appliedAfterStep) << "after two frames";
    if (c.method == Method::None) {
      // Load has to come first; the other way round, Initialize would apply the default loadout
      // with no spoiler.
      customizer->Load();
      customizer->Initialize();
      EXPECT_TRUE(spoiler->activeSelf()) << "a caller loads and applies it";
    }
  }
}

TEST_F(CustomizationTest, OnEnableMethodAppliesTheLoadoutAgainOnEveryEnabling) {
  Car("TestCar", Method::OnEnable);
  Frames(1);
  // Written straight into the loadout, so no manager acts on it yet. Disabling applies nothing,
  // and only the next enabling shows the spoiler.
  customizer->GetLoadout().spoiler = 1;
  customizer->SetEnabled(false);
  EXPECT_FALSE(customizer->SpoilerManager()->spoilers[1]->gameObject()->activeSelf());
  customizer->SetEnabled(true);
  EXPECT_TRUE(customizer->SpoilerManager()->spoilers[1]->gameObject()->activeSelf());
}

TEST_F(CustomizationTest, AutoSaveOffChangesTheLoadoutButNotTheStoreUntilSave) {
  Car();
  Frames(2);
  customizer->autoSave = false;
  // Removes anything saved so far, so the key can return only if one of the changes below writes
  // it.
  Prefs::DeleteKey("TestCar");
  customizer->SpoilerManager()->Upgrade(1);
  customizer->UpgradeManager()->UpgradeBrake();
  customizer->CustomizationManager()->SetFrontCambers(-2);
  EXPECT_EQ(customizer->GetLoadout().spoiler, 1);
  EXPECT_EQ(customizer->GetLoadout().brakeLevel, 1);
  EXPECT_FALSE(Prefs::HasKey("TestCar"));
  // One Save writes the changes of all managers together, because they share the customizer's
  // loadout.
  customizer->Save();
  EXPECT_EQ(Stored("TestCar").brakeLevel, 1);
  EXPECT_FLOAT_EQ(Stored("TestCar").customizationData.cambersFront, -2);
}

TEST_F(CustomizationTest, EachManagerWritesItsPartBackAndSaves) {
  Car();
  Frames(2);
  ZVK_Customizer* c = customizer;
  // Each case pairs a change with a test of the field it should write. All cases run on one car,
  // so order matters: "siren off" follows "siren" and so really changes 0 to -1.
  const struct {
    const char* name;
    std::function<void()> change;
    std::function<bool(const ZVK_Customizer_Loadout&)> written;
  } cases[] = {
      {"paint", [&] { c->PaintManager()->Paint({1, 0, 0, 1}); }, [](auto& l) { return l.paint == Color(1, 0, 0, 1); }},
      {"spoiler", [&] { c->SpoilerManager()->Upgrade(2); }, [](auto& l) { return l.spoiler == 2; }},
      {"siren", [&] { c->SirenManager()->Upgrade(0); }, [](auto& l) { return l.siren == 0; }},
      {"siren off", [&] { c->SirenManager()->Upgrade(-1); }, [](auto& l) { return l.siren == -1; }},
      {"upgrade", [&] { c->UpgradeManager()->UpgradeSpeed(); }, [](auto& l) { return l.speedLevel == 1; }},
      {"decal", [&] { c->DecalManager()->Upgrade(3, decalMaterials[1]); }, [](auto& l) { return l.decalIndexRight == 1; }},
      {"neon", [&] { c->NeonManager()->Upgrade(neonMaterials[0]); }, [](auto& l) { return l.neonIndex == 0; }},
      {"settings", [&] { c->CustomizationManager()->SetRearCambers(3); },
       [](auto& l) { return l.customizationData.cambersRear == 3; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Without this, text saved by an earlier case could satisfy the key check.
    Prefs::DeleteKey("TestCar");
    k.change();
    EXPECT_TRUE(k.written(c->GetLoadout()));
    ASSERT_TRUE(Prefs::HasKey("TestCar"));
    // The same predicate is run on the loadout in memory and on the stored text, so a change that
    // reaches only one of them fails.
    EXPECT_TRUE(k.written(Stored("TestCar")));
  }
}

TEST_F(CustomizationTest, RefreshWithAnotherComponentChangesNothing) {
  ZVK_CarControllerV4* car = Car();
  Frames(1);
  const std::string before = JsonRecord::ToJson(customizer->GetLoadout());
  // A car controller, null and a mesh renderer are not customizer managers, so each call must
  // return without touching the loadout. Comparing the JSON text covers all its stored fields at
  // once.
  customizer->Refresh(car);
  customizer->Refresh(nullptr);
  customizer->Refresh(shell);
  EXPECT_EQ(JsonRecord::ToJson(customizer->GetLoadout()), before);
}

TEST_F(CustomizationTest, LoadoutAndSettingsManagerShareOneRecordAfterAChange) {
  Car();
  Frames(2);
  ZVK_Customizer_CustomizationManager* m = customizer->CustomizationManager();
  m->SetFrontSuspensionsSpringForce(42000);
  // Compares addresses, not values: the manager must refer to the record inside the loadout. With
  // a copy, the 1.5 written below through the loadout would not show in the manager.
  EXPECT_EQ(&m->customizationData(), &customizer->GetLoadout().customizationData);
  customizer->GetLoadout().customizationData.cambersRear = 1.5f;
  EXPECT_FLOAT_EQ(m->customizationData().cambersRear, 1.5f);
}

}  // namespace
}  // namespace dj::test
