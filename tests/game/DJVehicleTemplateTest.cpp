// The six DJ vehicle templates: the object names other parts of the game rely on, a body
// and wheels that match the wheel colliders, every lamp, DJ light group and camera mount,
// "Change Camera" cycling every mode, and generated files that match their descriptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "../vehicle/VehicleFixture.h"
#include "cameras/ZVK_Camera.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/models/DJVehicleModel.h"
#include "vehicle/models/DJVehicleShape.h"

namespace dj::test {
namespace {

class DJVehicleTemplate : public VehicleFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  SceneObject* Spawn() {
    SceneObject* prefab = Templates::Get(std::string("Vehicles/") + GetParam());
    return prefab ? engine.Instantiate(*prefab, Vector3(0, 0.02f, 0), Quaternion::identity()) : nullptr;
  }
  static SceneObject* At(SceneObject& root, const std::string& path) {
    Transform* t = root.transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_P(DJVehicleTemplate, KeepsTheNamesAndPartsTheGameUses) {
  const std::string id = GetParam();
  Ground();
  SceneObject* car = Spawn();
  ASSERT_NE(car, nullptr) << Errors();
  // As made, before the first frame: the wheels take their models under pivots at start.
  EXPECT_EQ(car->name(), id);
  const DJVehicleShape& shape = DJVehicleShape::Of(id);

  SceneObject* shell = At(*car, "Body/Shell");
  ASSERT_NE(shell, nullptr);
  auto* filter = shell->GetComponent<MeshFilter>();
  auto* renderer = shell->GetComponent<MeshRenderer>();
  ASSERT_TRUE(filter && renderer && filter->sharedMesh.get());
  EXPECT_GT(filter->sharedMesh.get()->vertexCount(), 5000);  // dense enough to dent
  EXPECT_LE(filter->sharedMesh.get()->vertexCount(), DJVehicleModel::kBodyBudget);
  std::printf("[figures] %s body %d vertices, shell %d\n", id.c_str(), filter->sharedMesh.get()->vertexCount(),
              DJVehicleModel::Shell(shape)->vertexCount());
  ASSERT_FALSE(renderer->sharedMaterials.empty());
  EXPECT_NE(renderer->sharedMaterials[0]->name().find("CarPaint"), std::string::npos) << "material 0 is the paint";

  // The wheel models sit where the body's arches were cut, the colliders have their size.
  for (const char* w : {"FL", "FR", "RL", "RR"}) {
    SCOPED_TRACE(w);
    SceneObject* model = At(*car, std::string("Wheel Models/") + w);
    SceneObject* collider = At(*car, std::string("Wheel Colliders/") + w);
    ASSERT_TRUE(model && collider);
    const Vector3 p = model->transform().localPosition();
    EXPECT_NEAR(std::fabs(p.x), shape.wheelX, 1e-3f);
    EXPECT_NEAR(p.z, w[0] == 'F' ? shape.frontAxleZ : shape.rearAxleZ, 1e-3f);
    EXPECT_NEAR(collider->GetComponent<WheelCollider>()->radius, shape.wheelRadius, 1e-4f);
  }

  // Mounts: the spoiler behind the rear axle on the deck, siren and roof on top.
  for (const char* m : {"Mounts/Spoiler", "Mounts/Siren", "Mounts/Roof"}) EXPECT_NE(At(*car, m), nullptr) << m;
  EXPECT_LT(At(*car, "Mounts/Spoiler")->transform().localPosition().z, shape.rearAxleZ);
  EXPECT_GT(At(*car, "Mounts/Roof")->transform().localPosition().y, 1.0f);
  SceneObject* hitch = At(*car, "Mounts/Hitch");
  if (id == "DJTruck") {
    ASSERT_NE(hitch, nullptr);
    EXPECT_LT(hitch->transform().localPosition().z, shape.rearZ());  // behind the rear bumper
  } else {
    EXPECT_EQ(hitch, nullptr);
  }

  // Lamps of every kind the controller drives.
  std::set<ZVK_Light::LightType> lamps;
  for (ZVK_Light* l : car->GetComponentsInChildren<ZVK_Light>()) lamps.insert(l->lightType);
  for (auto kind : {ZVK_Light::LightType::HeadLight, ZVK_Light::LightType::BrakeLight, ZVK_Light::LightType::ReverseLight,
                    ZVK_Light::LightType::Indicator})
    EXPECT_TRUE(lamps.count(kind)) << static_cast<int>(kind);

  // The four DJ light groups, each with something to switch, all below this vehicle.
  for (const char* tag : {"DJLight", "DJLight2", "DJLight3", "DJLight4"}) {
    int parts = 0;
    for (SceneObject* o : engine.FindGameObjectsWithTag(tag)) {
      EXPECT_TRUE(o->transform().IsChildOf(car->transform())) << tag;
      ++parts;
    }
    EXPECT_GE(parts, 2) << tag;
  }

  auto* controller = car->GetComponent<ZVK_CarControllerV4>();
  EXPECT_NE(controller->SteeringWheel.get(), nullptr);
  EXPECT_NE(controller->COM.get(), nullptr);
  ASSERT_NE(At(*car, "DJ Music"), nullptr);
  EXPECT_NE(At(*car, "DJ Music")->GetComponent<AudioSource>(), nullptr);
  for (const char* part : {"Exhaust", "Name Sign/Name", "Dancer Stand", "Camera Mounts/Hood Camera", "Camera Mounts/Wheel Camera",
                           "Camera Mounts/Fixed Camera", "Camera Mounts/Cinematic Camera"})
    EXPECT_NE(At(*car, part), nullptr) << part;
  EXPECT_EQ(Errors(), "");
}

TEST_P(DJVehicleTemplate, ChangeCameraCyclesEveryMode) {
  ASSERT_TRUE(engine.LoadSceneNow(std::string("Showcase/Drive_") + GetParam())) << Errors();
  Frames(3);
  SceneObject* rigObject = engine.Find("ZVK Camera");
  ASSERT_NE(rigObject, nullptr);
  auto* rig = rigObject->GetComponent<ZVK_Camera>();
  using Mode = ZVK_Camera::CameraMode;
  for (Mode expected : {Mode::FPS, Mode::WHEEL, Mode::FIXED, Mode::CINEMATIC, Mode::TPS}) {
    ZVK_InputManager::OnChangeCamera.Raise();
    Frames(1);
    EXPECT_EQ(rig->cameraMode, expected) << static_cast<int>(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(All, DJVehicleTemplate,
                         ::testing::Values("DJHatch", "DJPickup", "DJCoupe", "DJSUV", "DJBus", "DJTruck"));

TEST(VehicleGen, GeneratedVehiclesAreUpToDate) {
  const std::string root = std::string(DJ_SOURCE_ASSETS) + "/..";
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string cmd = "python3 '" + root + "/tools/vehiclegen/vehiclegen.py' --check";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run python3 tools/vehiclegen/vehiclegen.py";
}

}  // namespace
}  // namespace dj::test
