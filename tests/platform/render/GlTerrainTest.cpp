// A terrain drawn from its height field: its layers show where their weights are, and its
// hill stands up against the background.
#include "GlGapsFixture.h"
#include "TerrainStandIn.h"
#include "platform/render/terrain/TerrainRenderer.h"

namespace dj {
namespace {

using GlTerrain = GlGapsScene;

TEST_F(GlTerrain, LayersShowWhereTheirWeightsAreAndTheHillStandsUp) {
  StandInTerrainData data;
  data.size = Vector3(40, 8, 40);
  data.SetHeights(33, [](float u, float v) { return std::exp(-((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 40); });
  data.SetTwoLayers(16, 16, [](float u, float) { return u > 0.5f ? 1.0f : 0.0f; });
  SceneObject* o = engine_->activeScene().CreateObject("Hills");
  o->transform().SetPosition({-20, 0, -20});
  auto* terrain = o->AddComponent<TerrainRenderer>();
  terrain->terrainData = &data;
  terrain->layers = {{Color(0.1f, 0.9f, 0.1f, 1), nullptr}, {Color(0.9f, 0.5f, 0.1f, 1), nullptr}};
  terrain->SetSharedMaterial(Unlit(Color::white()));

  Camera* top = MainCamera({0, 60, 0.01f}, {0, 0, 0});
  Frame();
  const Color32 west = At(top->WorldToScreenPoint({-12, 0, 0})), east = At(top->WorldToScreenPoint({12, 0, 0}));
  EXPECT_GT(west.g, 180) << int(west.r) << "," << int(west.g) << "," << int(west.b);
  EXPECT_LT(west.r, 60);
  EXPECT_GT(east.r, 180) << int(east.r) << "," << int(east.g) << "," << int(east.b);
  EXPECT_LT(east.g, 160);
  EXPECT_GT(east.g, 80);

  // From the side, near the ground: the hill's flank covers what would be background over
  // flat ground, and the sky above its top stays clear.
  top->transform().SetPosition({0, 1, -30});
  top->transform().LookAt({0, 1, 0});
  Frame();
  const Color32 flank = At(top->WorldToScreenPoint({0, 6, 0})), above = At(top->WorldToScreenPoint({0, 11, 0}));
  EXPECT_GT(std::max(flank.r, flank.g), 120) << "terrain at 6 m in the middle";
  EXPECT_LT(std::max({above.r, above.g, above.b}), 20) << "background over the 8 m top";
  EXPECT_EQ(terrain->rebuildCount(), 1) << "moving the camera does not rebuild";
}

}  // namespace
}  // namespace dj
