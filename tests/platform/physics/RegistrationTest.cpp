// Scene files set physics fields by name: the registered names, and a record field read from
// file data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/physics/WheelCollider.h"

namespace dj {
namespace {

// Fields are looked up by string, so a renamed or unregistered one still compiles and would show
// up only when a scene is loaded. This table pins the names.
TEST(PhysicsRegistration, FieldsSceneFilesSetAreRegistered) {
  struct Case {
    const char* type;
    const char* field;
  };
  const Case cases[] = {
      {"Rigidbody", "mass"}, {"Rigidbody", "drag"}, {"Rigidbody", "angularDrag"}, {"Rigidbody", "useGravity"},
      {"Rigidbody", "isKinematic"}, {"Rigidbody", "interpolation"}, {"Rigidbody", "collisionDetectionMode"},
      {"BoxCollider", "center"}, {"BoxCollider", "size"}, {"BoxCollider", "isTrigger"}, {"BoxCollider", "sharedMaterial"},
      {"BoxCollider", "excludeLayers"}, {"SphereCollider", "radius"}, {"CapsuleCollider", "direction"},
      {"MeshCollider", "convex"}, {"TerrainCollider", "terrainData"}, {"Terrain", "terrainData"},
      {"TerrainData", "alphamapLayers"}, {"PhysicMaterial", "dynamicFriction"},
      {"WheelCollider", "center"}, {"WheelCollider", "radius"}, {"WheelCollider", "mass"},
      {"WheelCollider", "suspensionDistance"}, {"WheelCollider", "suspensionSpring"},
      {"WheelCollider", "forceAppPointDistance"}, {"WheelCollider", "wheelDampingRate"},
      {"WheelCollider", "forwardFriction"}, {"WheelCollider", "sidewaysFriction"},
      {"ConfigurableJoint", "connectedBody"}, {"ConfigurableJoint", "angularXMotion"},
      {"ConfigurableJoint", "lowAngularXLimit"}, {"ConfigurableJoint", "configuredInWorldSpace"},
      {"FixedJoint", "breakForce"},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = TypeInfo::Find(c.type);
    // An unknown type ends the test because the pointer is used on the next line. An unknown field
    // only records a failure, so the remaining rows are still checked.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_NE(t->FindField(c.field), nullptr) << c.type << "." << c.field;
  }
  EXPECT_TRUE(TypeInfo::Find("WheelCollider")->IsA(*TypeInfo::Find("Collider")));
}

// Minimal context for reading fields without a scene: errors are collected for the test to
// inspect, and every reference resolves to null. That is enough here because the records hold only
// numbers.
class NoReferences : public ReadContext {
 public:
  // The view is copied into a string, so the stored message does not depend on the caller's
  // buffer.
  void ReportError(std::string_view message) override { errors.emplace_back(message); }
  EngineObject* ResolveReference(const Json&, const TypeInfo&) override { return nullptr; }
  std::vector<std::string> errors;
};

// Reads the records straight into a collider on the stack: the type information supplies the
// field, its address within the object and the read operation that fills it from JSON.
TEST(PhysicsRegistration, WheelRecordsReadFromFileData) {
  WheelCollider w;
  const TypeInfo& type = WheelCollider::StaticType();
  NoReferences ctx;
  // The friction record is deliberately partial, so the last check can show that reading merges
  // into the existing values instead of resetting the whole record.
  const Json data = Json::parse(R"({"suspensionSpring": {"spring": 45000, "damper": 2500, "targetPosition": 0.5},
                                    "forwardFriction": {"extremumSlip": 0.375, "stiffness": 1.25}})");
  for (const char* name : {"suspensionSpring", "forwardFriction"}) {
    // FindField also reports which type declares the field, and FieldAddress needs that type along
    // with the object to locate the member.
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = type.FindField(name, &declaring);
    ASSERT_NE(f, nullptr);
    ctx.fieldPath.push_back(name);  // as the scene loader does
    EXPECT_TRUE(f->ops->read(TypeInfo::FieldAddress(&w, *declaring, *f), data[name], ctx));
    // Each push is matched by a pop, so the second field's path does not start with the first
    // field's name.
    ctx.fieldPath.pop_back();
  }
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_FLOAT_EQ(w.suspensionSpring.spring, 45000);
  EXPECT_FLOAT_EQ(w.suspensionSpring.targetPosition, 0.5f);
  EXPECT_FLOAT_EQ(w.forwardFriction.extremumSlip, 0.375f);
  EXPECT_FLOAT_EQ(w.forwardFriction.stiffness, 1.25f);
  EXPECT_FLOAT_EQ(w.forwardFriction.asymptoteValue, 0.5f);  // untouched keys keep their default
}

}  // namespace
}  // namespace dj
