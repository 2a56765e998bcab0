// The DJ vehicles' body builder over their shape assets: each body fits its measurements,
// keeps its wheels clear of the shell, has every material slot, and a missing shape file
// gives a plain body with one error line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/core/Engine.h"
#include "vehicle/models/DJVehicleModel.h"
#include "vehicle/models/DJVehicleShape.h"

namespace dj::test {
namespace {

class DJVehicleModelTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot(std::string(DJ_SOURCE_ASSETS) + "/resources");
    Resources::Clear();
    InstallSceneFiles(engine);
  }
  void TearDown() override { Resources::Clear(); }
  Engine engine;
  LogCapture log;
};

TEST_P(DJVehicleModelTest, ShellFitsItsShapeAndClearsTheWheels) {
  const DJVehicleShape& s = DJVehicleShape::Of(GetParam());
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
  std::unique_ptr<Mesh> shell = DJVehicleModel::Shell(s);
  ASSERT_GT(shell->vertexCount(), 3000);  // dense enough to dent
  float minZ = 1e9f, maxZ = -1e9f, maxX = 0, minY = 1e9f;
  int insideWheel = 0;
  for (const Vector3& v : shell->vertices) {
    minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z), maxX = std::max(maxX, std::fabs(v.x)), minY = std::min(minY, v.y);
    // A wheel is a disc of its radius round its axle, between the well liners and the
    // outside of the shell: no shell vertex may sit inside one.
    for (float zc : {s.frontAxleZ, s.rearAxleZ}) {
      const float dz = v.z - zc, dy = v.y - s.wheelRadius;
      if (std::fabs(v.x) > s.wheelX - s.wheelWidth * 0.5f && dz * dz + dy * dy < s.wheelRadius * s.wheelRadius) ++insideWheel;
    }
  }
  EXPECT_NEAR(minZ, s.rearZ(), 0.01f);
  EXPECT_NEAR(maxZ, s.frontZ(), 0.01f);
  EXPECT_NEAR(maxX, s.width * 0.5f, 0.01f);
  EXPECT_NEAR(minY, s.bottomY, 0.01f);
  EXPECT_EQ(insideWheel, 0);

  std::unique_ptr<Mesh> body = DJVehicleModel::Body(s);
  EXPECT_EQ(body->subMeshes.size(), 8u);
  for (int slot : {0, 1, 2, 3, 4, 5}) EXPECT_GT(body->subMeshes[static_cast<size_t>(slot)].indexCount, 0) << slot;
  EXPECT_LE(body->vertexCount(), DJVehicleModel::kBodyBudget);
  std::unique_ptr<Mesh> wheel = DJVehicleModel::Wheel(s);
  EXPECT_LE(wheel->vertexCount(), DJVehicleModel::kWheelBudget);
  float r = 0;
  for (const Vector3& v : wheel->vertices) r = std::max(r, std::hypot(v.y, v.z));
  EXPECT_NEAR(r, s.wheelRadius, 0.005f);
  EXPECT_EQ(log.Count(Log::Level::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(All, DJVehicleModelTest, ::testing::ValuesIn(DJVehicleModel::kIds));

TEST_F(DJVehicleModelTest, MissingShapeLogsOnceAndBuildsAPlainBody) {
  const DJVehicleShape& s = DJVehicleShape::Of("DJNoSuchVehicle");
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  bool named = false;
  for (const auto& l : log.lines()) named |= l.message.find("resources/Vehicles/DJNoSuchVehicle.json") != std::string::npos;
  EXPECT_TRUE(named) << "the line names the file";
  EXPECT_GT(DJVehicleModel::Body(s)->vertexCount(), 1000);
}

}  // namespace
}  // namespace dj::test
