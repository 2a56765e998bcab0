// Skid marks: strips growing section by section, the minimum spacing, the ring wrapping
// at its limit (overwritten sections and their followers are not drawn), one renderer
// per surface with strips restarting when the surface changes, cleaning, and a real
// skid of the sample car through the wheels' hook.
#include "../../VehicleFixture.h"

#include "platform/render/Mesh.h"
#include "vehicle/effects/skidmarks/ZVK_Skidmarks.h"
#include "vehicle/effects/skidmarks/ZVK_SkidmarksManager.h"
#include "vehicle/scene/ZVK.h"

namespace dj::test {

namespace {
constexpr Vector3 kUp{0, 1, 0};
}

class Skidmarks : public VehicleFixture {
 protected:
  ZVK_Skidmarks* NewMarks(int maxMarks) {
    SceneObject* o = SceneObject::Create("Marks");
    auto* marks = o->AddComponent<ZVK_Skidmarks>();
    marks->maxMarks = maxMarks;
    marks->skidmarks.clear();  // the ring follows the new size at the next mark
    return marks;
  }
  /// A straight strip of `n` sections 1 m apart along +z starting at z0; returns the last index.
  static int Strip(ZVK_Skidmarks& marks, int n, float z0 = 10, int last = -1) {
    for (int i = 0; i < n; ++i) last = marks.AddSkidMark({5, 0, z0 + i}, kUp, 0.8f, 0.3f, last);
    return last;
  }
};

TEST_F(Skidmarks, StripGrowsOneQuadPerSectionWithItsShape) {
  ZVK_Skidmarks* marks = NewMarks(1024);
  Strip(*marks, 4);
  Frames(1);
  EXPECT_EQ(marks->numMarks, 4);
  EXPECT_EQ(marks->quadCount(), 3);
  const Mesh& mesh = *marks->mesh.get();
  ASSERT_EQ(mesh.vertexCount(), 12);
  ASSERT_EQ(mesh.triangles.size(), 18u);
  // The first quad: previous left/right, this left/right, 0.3 m wide, 2 cm above ground.
  EXPECT_NEAR(mesh.vertices[0].x, 5 - 0.15f, 1e-4f);
  EXPECT_NEAR(mesh.vertices[1].x, 5 + 0.15f, 1e-4f);
  EXPECT_NEAR(mesh.vertices[0].y, 0.02f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[2].z, 11, 1e-4f);
  EXPECT_EQ(mesh.colors[3], (Color{0, 0, 0, 0.8f}));
  // Both triangles face up (clockwise from above).
  for (int t = 0; t < 6; t += 3) {
    const Vector3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                  c = mesh.vertices[mesh.triangles[t + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0);
  }
  // Nothing added: nothing rebuilt, the mesh stays as it is.
  const uint32_t version = mesh.version();
  Frames(2);
  EXPECT_EQ(mesh.version(), version);
}

TEST_F(Skidmarks, SectionsCloserThanTheMinimumAreNotAdded) {
  struct Case {
    float gap;  // m after the previous section
    bool added;
  };
  for (const Case c : {Case{0.3f, false}, Case{0.4f, true}}) {
    SCOPED_TRACE(c.gap);
    ZVK_Skidmarks* marks = NewMarks(64);
    const int first = marks->AddSkidMark({5, 0, 10}, kUp, 1, 0.3f, -1);
    const int second = marks->AddSkidMark({5, 0, 11}, kUp, 1, 0.3f, first);
    const int third = marks->AddSkidMark({5, 0.02f, 11 + c.gap}, kUp, 1, 0.3f, second);
    EXPECT_EQ(third == second, !c.added);
    EXPECT_EQ(marks->numMarks, c.added ? 3 : 2);
  }
}

TEST_F(Skidmarks, BadInputAddsNothing) {
  ZVK_Skidmarks* marks = NewMarks(64);
  EXPECT_EQ(marks->AddSkidMark({5, 0, 5}, kUp, -0.1f, 0.3f, -1), -1);
  EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, kUp, 1, 0.3f, -1), -1);
  EXPECT_EQ(marks->AddSkidMark({5, 0, 5}, {0, 0, 0}, 1, 0.3f, -1), -1);
  EXPECT_EQ(marks->numMarks, 0);
  const int i = marks->AddSkidMark({5, 0, 5}, kUp, 7, 0.3f, -1);
  EXPECT_EQ(marks->skidmarks[i].intensity, 1) << "intensity is capped at 1";
}

TEST_F(Skidmarks, RingWrapsAtItsLimitAndDropsBrokenStrips) {
  struct Case {
    int maxMarks, sections, quads;
  };
  // One strip of `sections`: every section after the first joins its predecessor while
  // that one is still in the ring.
  const Case cases[] = {{8, 8, 7}, {8, 9, 7}, {8, 20, 7}, {1024, 1024, 1023}, {1024, 1025, 1023}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxMarks << " marks, " << c.sections << " sections");
    ZVK_Skidmarks* marks = NewMarks(c.maxMarks);
    Strip(*marks, c.sections);
    Frames(1);
    EXPECT_EQ(marks->quadCount(), c.quads);
    EXPECT_LE(marks->mesh->vertexCount(), 4 * c.maxMarks);
    // The newest section sits in slot (sections - 1) mod maxMarks, over whatever was there.
    EXPECT_NEAR(marks->skidmarks[(c.sections - 1) % c.maxMarks].pos.z, 10.0f + static_cast<float>(c.sections - 1), 1e-3f);
  }
  // A strip whose predecessor was overwritten is not drawn: two strips, the first one
  // entirely overwritten by the second, leave only the second.
  ZVK_Skidmarks* marks = NewMarks(8);
  const int a = marks->AddSkidMark({5, 0, 10}, kUp, 1, 0.3f, -1);
  Strip(*marks, 8, 50);
  marks->AddSkidMark({5, 0, 11}, kUp, 1, 0.3f, a);  // continues a section that is gone
  Frames(1);
  EXPECT_EQ(marks->quadCount(), 6) << "the second strip's sections 3..8; its start and the late follower are gone";
}

TEST_F(Skidmarks, ManagerKeepsOneRendererPerSurfaceAndRestartsOnSurfaceChange) {
  ZVK_SkidmarksManager* manager = ZVK_SkidmarksManager::Instance();
  ASSERT_NE(manager, nullptr);
  const size_t surfaces = ZVK_GroundMaterials::Instance()->frictions.size();
  ASSERT_EQ(manager->skidmarks.size(), surfaces);
  EXPECT_EQ(manager->skidmarks[0]->gameObject()->name(), "Skidmarks_Asphalt");
  EXPECT_EQ(manager->skidmarks[1]->gameObject()->name(), "Skidmarks_Grass");

  int last = -1;
  for (int i = 0; i < 5; ++i) last = manager->AddSkidMark({5, 0, 10.0f + i}, kUp, 1, 0.3f, last, 0);
  EXPECT_EQ(manager->skidmarks[0]->numMarks, 5);
  EXPECT_EQ(manager->skidmarksIndexes[0], last);
  // Onto grass: the first call only switches surface and restarts the strip.
  EXPECT_EQ(manager->AddSkidMark({5, 0, 15}, kUp, 1, 0.3f, last, 1), -1);
  last = -1;
  for (int i = 0; i < 3; ++i) last = manager->AddSkidMark({5, 0, 16.0f + i}, kUp, 1, 0.3f, last, 1);
  Frames(1);
  EXPECT_EQ(manager->skidmarks[1]->numMarks, 3);
  EXPECT_EQ(manager->skidmarks[1]->quadCount(), 2);
  EXPECT_EQ(manager->skidmarks[0]->quadCount(), 4);
  EXPECT_EQ(manager->AddSkidMark({5, 0, 30}, kUp, 1, 0.3f, -1, 99), -1) << "outside the table";

  ZVK::CleanSkidmarks(1);
  Frames(1);
  EXPECT_EQ(manager->skidmarks[1]->quadCount(), 0);
  EXPECT_EQ(manager->skidmarks[0]->quadCount(), 4);
  ZVK::CleanSkidmarks();
  Frames(1);
  EXPECT_EQ(manager->skidmarks[0]->quadCount(), 0);
}

TEST_F(Skidmarks, LockedWheelsOfTheSampleCarLeaveMarksOnAsphalt) {
  Ground();
  // Off the centre line: the wheels lay no marks within a metre of the world axes.
  ZVK_CarControllerV4* car = SpawnCar({10, 0.02f, 10});
  ASSERT_NE(car, nullptr) << Errors();
  car->ABS = false;
  Input().throttleInput = 1;
  Seconds(5);
  ASSERT_GT(car->speed, 60);
  Input().throttleInput = 0;
  Input().brakeInput = 1;
  Input().handbrakeInput = 1;
  Seconds(2);
  ZVK_SkidmarksManager* manager = ZVK_SkidmarksManager::Existing();
  ASSERT_NE(manager, nullptr) << "the first skid creates the manager";
  EXPECT_GT(manager->skidmarks[0]->quadCount(), 10);
  for (size_t i = 1; i < manager->skidmarks.size(); ++i) EXPECT_EQ(manager->skidmarks[i]->numMarks, 0);
}

}  // namespace dj::test
