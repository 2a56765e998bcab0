// The add-on models: each within its vertex budget, with the material slots the templates
// rely on, and the wheel sets at the radius the wheel manager scales from.
#include <gtest/gtest.h>

#include "customization/models/CustomizationModels.h"
#include "platform/render/Mesh.h"

namespace dj::test {
namespace {

TEST(CustomizationModels, EveryModelKeepsItsBudgetAndSlots) {
  struct Case {
    const char* name;
    std::unique_ptr<Mesh> mesh;
    int budget;
    size_t slots;
  };
  std::vector<Case> cases;
  for (const char* s : CustomizationModels::kWheels)
    cases.push_back({s, CustomizationModels::Wheel(s), CustomizationModels::kWheelBudget, 2});
  for (const char* s : CustomizationModels::kSpoilers)
    cases.push_back({s, CustomizationModels::Spoiler(s), CustomizationModels::kAddOnBudget, 2});
  cases.push_back({"LightBar", CustomizationModels::Siren("LightBar"), CustomizationModels::kAddOnBudget, 3});
  cases.push_back({"Beacon", CustomizationModels::Siren("Beacon"), CustomizationModels::kAddOnBudget, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.mesh);
    EXPECT_GT(c.mesh->vertexCount(), 0);
    EXPECT_LE(c.mesh->vertexCount(), c.budget);
    EXPECT_EQ(c.mesh->subMeshes.size(), c.slots) << "slot numbers are material numbers";
  }
  for (size_t i = 0; i < std::size(CustomizationModels::kWheels); ++i) {
    const Bounds b = cases[i].mesh->bounds();
    EXPECT_NEAR(b.extents.y, 0.35f, 0.005f) << cases[i].name;
    EXPECT_NEAR(b.extents.z, 0.35f, 0.005f) << cases[i].name;
    EXPECT_LT(b.extents.x, 0.15f) << cases[i].name << ": the axle runs along x";
  }
}

}  // namespace
}  // namespace dj::test
