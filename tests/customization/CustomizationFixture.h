// A headless engine with physics over the real assets, an empty preference store and a
// captured log; the sample car fitted in code with a customizer and its eight managers
// (three spoilers, two sirens, four decal spots with two decal materials, a neon with
// two colours).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"
#include "customization/appearance/ZVK_Customizer_DecalManager.h"
#include "customization/appearance/ZVK_Customizer_PaintManager.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/appearance/ZVK_Customizer_WheelManager.h"
#include "customization/core/ZVK_Customizer.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/Templates.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj::test {

// Builds the world that the customization tests share. SetUp clears the static stores and makes
// the test materials, Car() fits a customizer and its managers to a sample car and activates it,
// and Frames() advances the engine so that start-up and end-of-frame work can run. Tests then act
// through customizer and read results from shell, bodyPaint, Stored() and the captured log. Car()
// may be called repeatedly; those pointers then refer to the newest car, while the older ones stay
// in the scene.
class CustomizationTest : public ::testing::Test {
 protected:
  // Prefs and Resources are reached through static calls and outlive a single test, so both are
  // emptied here. The asset root is set before anything is loaded, and the materials are made
  // after the clear so that it cannot drop them.
  void SetUp() override {
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    Resources::Clear();
    AudioLoaders::Register();
    InstallSceneFiles(engine);
    Prefs::DeleteAll();
    log.Clear();
    // The order matters: a material's position here becomes its position in the manager's list,
    // and that is the number a loadout stores. Stripes and Cyan are both 1.
    for (const char* name : {"Star", "Stripes"}) decalMaterials.push_back(NewMaterial(std::string("Decal ") + name));
    for (const char* name : {"Pink", "Cyan"}) neonMaterials.push_back(NewMaterial(std::string("Neon ") + name));
    nullMaterial = NewMaterial("Empty");
  }
  // Runs before the members are destroyed, so the engine still exists while the resources are
  // cleared.
  void TearDown() override {
    Prefs::DeleteAll();
    Resources::Clear();
  }

  // The material is handed over to Resources and the caller gets a pointer it does not own. "Decal
  // Star", for example, is registered as "Tests/Customization/Decal Star".
  Material* NewMaterial(const std::string& name) {
    auto m = std::make_unique<Material>(Material::Shader::Unlit);
    m->SetName(name);
    return static_cast<Material*>(Resources::Add("Tests/Customization/" + name, std::move(m)));
  }

  // Without a parent the object goes to the top level of the active scene.
  SceneObject* Create(std::string name, SceneObject* parent = nullptr) {
    return engine.activeScene().CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  }

  /// The sample car (inactive while it is fitted, so every Awake sees the whole kit) with
  /// a customizer saving under `key`, then activated.
  ZVK_CarControllerV4* Car(const std::string& key = "TestCar",
                           ZVK_Customizer::InitializeMethod method = ZVK_Customizer::InitializeMethod::Start,
                           bool allManagers = true, Vector3 at = {0, 0.02f, 0}) {
    SceneObject* prefab = Templates::Get("Vehicles/SampleCar");
    // When the template cannot be found, customizer, shell and bodyPaint keep their former values.
    if (!prefab) return nullptr;
    SceneObject* car = engine.Instantiate(*prefab, at, Quaternion::identity());
    car->SetActive(false);
    SceneObject* kit = Create("Customizer", car);
    customizer = kit->AddComponent<ZVK_Customizer>();
    // Key and method must be set while the car is inactive, because activation already loads the
    // loadout for every method except None.
    customizer->saveFileName = key;
    customizer->initializeMethod = method;
    auto* paintManager = Create("Paints", kit)->AddComponent<ZVK_Customizer_PaintManager>();
    auto* painter = Create("Paint_1", paintManager->gameObject())->AddComponent<ZVK_Customizer_Paint>();
    shell = engine.activeScene().FindByPath(car->name() + "/Body/Shell")->GetComponent<MeshRenderer>();
    // Taken from the shared list and not from materials(), so this is the common asset. The
    // painter looks for it on renderers, and tests compare against it to show that only copies get
    // coloured.
    bodyPaint = shell->sharedMaterials[0].get();
    painter->paintMaterial = bodyPaint;
    // With allManagers false the customizer has the paint manager alone.
    if (allManagers) {
      Create("Wheels", kit)->AddComponent<ZVK_Customizer_WheelManager>();
      Create("Upgrades", kit)->AddComponent<ZVK_Customizer_UpgradeManager>();
      SceneObject* spoilers = Create("Spoilers", kit);
      spoilers->AddComponent<ZVK_Customizer_SpoilerManager>();
      for (int i = 0; i < 3; ++i) {
        SceneObject* s = Create("Spoiler_" + std::to_string(i), spoilers);
        s->AddComponent<MeshFilter>()->sharedMesh = Resources::Load<Mesh>("ZVK Assets/Meshes/Box");
        auto* r = s->AddComponent<MeshRenderer>();
        // Each spoiler has a material of its own, so a test can tell that the loadout's paint was
        // put on it.
        r->SetSharedMaterial(NewMaterial("Spoiler " + std::to_string(i)));
        auto* addOn = s->AddComponent<ZVK_Customizer_Spoiler>();
        addOn->bodyRenderer = r;
        addOn->index = 0;
        s->SetActive(false);  // add-ons start hidden, as on the vehicles
      }
      SceneObject* sirens = Create("Sirens", kit);
      sirens->AddComponent<ZVK_Customizer_SirenManager>();
      for (int i = 0; i < 2; ++i) {
        SceneObject* s = Create("Siren_" + std::to_string(i), sirens);
        s->AddComponent<ZVK_Customizer_Siren>();
        s->SetActive(false);
      }
      Create("Settings", kit)->AddComponent<ZVK_Customizer_CustomizationManager>();
      SceneObject* decals = Create("Decals", kit);
      auto* dm = decals->AddComponent<ZVK_Customizer_DecalManager>();
      // Pointers to the manager's own fields, so the loop fills them in place. Their order is the
      // spot number passed to Upgrade: 0 front, 1 back, 2 left, 3 right.
      Ref<ZVK_Customizer_Decal>* spots[] = {&dm->decalFront, &dm->decalBack, &dm->decalLeft, &dm->decalRight};
      const char* names[] = {"Front", "Back", "Left", "Right"};
      for (int i = 0; i < 4; ++i) {
        SceneObject* d = Create(std::string("Decal ") + names[i], decals);
        *spots[i] = d->AddComponent<ZVK_Customizer_Decal>();
        // The projector sits on a child, which is why tests fetch it with GetComponentInChildren.
        Create("Projector", d)->AddComponent<DecalProjector>();
      }
      for (Material* m : decalMaterials) dm->decals.push_back(m);
      dm->decal_Null = nullMaterial;
      SceneObject* neons = Create("Neons", kit);
      auto* nm = neons->AddComponent<ZVK_Customizer_NeonManager>();
      SceneObject* neon = Create("Neon", neons);
      neon->AddComponent<ZVK_Customizer_Neon>();
      Create("Projector", neon)->AddComponent<DecalProjector>();
      for (Material* m : neonMaterials) nm->neons.push_back(m);
      nm->neon_Null = nullMaterial;
    }
    // From here on the components wake, so anything they read at that point has to be set above.
    car->SetActive(true);
    return car->GetComponent<ZVK_CarControllerV4>();
  }

  /// Frames of 1/50 s: one physics step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02);
  }

  /// The stored loadout, parsed (defaults when the key is absent).
  static ZVK_Customizer_Loadout Stored(const std::string& key) {
    ZVK_Customizer_Loadout l;
    // A failed parse marks the test as failed and prints the text, but the function still returns;
    // an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(JsonRecord::FromJson(l, Prefs::GetString(key))) << Prefs::GetString(key);
    return l;
  }

  /// Warnings and errors of the customiser (the sounds are not built for these tests).
  std::string Errors() const {
    // Each message ends in a newline, so an empty result means that nothing was reported.
    std::string out;
    for (auto& l : log.lines())
      if (l.level != Log::Level::Info && l.tag == "Customization") out += l.message + "\n";
    return out;
  }

  // Declaration order counts: physics takes a reference to engine, so engine is built first and
  // destroyed after it.
  Engine engine;
  PhysicsModule physics{engine};
  LogCapture log;
  // These three are set by Car() and are null until its first call.
  ZVK_Customizer* customizer = nullptr;
  MeshRenderer* shell = nullptr;
  Material* bodyPaint = nullptr;
  std::vector<Material*> decalMaterials, neonMaterials;
  Material* nullMaterial = nullptr;
};

}  // namespace dj::test
