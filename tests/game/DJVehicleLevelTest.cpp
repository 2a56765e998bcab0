// The catalog's first DJ vehicle spawned by a real level: the level's four DJ light
// switches find its parts, start them dark, and light each group when pressed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Game.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "show/DJLightGroupToggle.h"

namespace dj {
namespace {

namespace fs = std::filesystem;

// How lit a group part is: its own material's alpha, or 1/0 for a lamp switched on/off.
float Lit(SceneObject& part) {
  if (auto* r = part.GetComponent<Renderer>()) return r->material()->GetColor("_Color").a;
  return part.activeInHierarchy() ? 1.0f : 0.0f;
}

TEST(DJVehicleInLevel, LightSwitchesDriveTheSpawnedVehiclesGroups) {
  const std::string prefs = (fs::temp_directory_path() / ("dj-djlights-" + std::to_string(::getpid()) + ".sqlite3")).string();
  fs::remove(prefs);
  CommandLine opts;
  opts.headless = true;
  opts.scene = "Level1";
  opts.prefs = prefs;
  Game game(opts);
  ASSERT_TRUE(game.Start());
  Time::SetTimeScale(1);
  for (int i = 0; i < 10; ++i) game.Frame();
  SceneObject* player = Engine::Get().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name().rfind("DJHatch", 0), 0u) << player->name();

  auto toggles = FindObjectsOfType<DJLightGroupToggle>();
  ASSERT_EQ(toggles.size(), 4u);
  for (DJLightGroupToggle* toggle : toggles) {
    SCOPED_TRACE(toggle->gameObject()->name());
    int parts = 0;
    for (const Ref<SceneObject>& ref : toggle->djLights)
      if (SceneObject* part = ref.get(); part && part->transform().IsChildOf(player->transform())) {
        EXPECT_LT(Lit(*part), 0.05f) << part->name();
        ++parts;
      }
    EXPECT_GE(parts, 2) << "the switch found the vehicle's parts";
    toggle->ToggleLights();
    for (int i = 0; i < 80; ++i) game.Frame();  // the 1 s fade
    for (const Ref<SceneObject>& ref : toggle->djLights)
      if (SceneObject* part = ref.get(); part && part->transform().IsChildOf(player->transform())) {
        EXPECT_GT(Lit(*part), 0.9f) << part->name();
      }
  }
  fs::remove(prefs);
}

}  // namespace
}  // namespace dj
