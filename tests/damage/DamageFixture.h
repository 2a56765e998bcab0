// DamageFixture: the vehicle fixture (headless engine, physics, real assets, the sample
// car) plus a flat test panel of known geometry bolted to the car's nose, so dents can be
// checked vertex by vertex.
#pragma once

#include <vector>

#include "damage/ZVK_DamageDeformation.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/VehicleFixture.h"

namespace dj::test {

class DamageFixture : public VehicleFixture {
 protected:
  // The panel: a 1 m × 1.2 m grid at z = 2 in the car's frame, x −0.5..0.5, y 0.1..1.3,
  // 5 cm cells (21 × 25 vertices), facing +z.
  static constexpr int kCols = 21, kRows = 25;
  static constexpr float kCell = 0.05f, kZ = 2.0f;

  static Vector3 PanelVertex(int c, int r) { return {-0.5f + kCell * c, 0.1f + kCell * r, kZ}; }

  /// Adds the panel under `car` and hands the damage record only that mesh.
  MeshFilter* AddPanel(ZVK_CarControllerV4& car) {
    SceneObject* o = SceneObject::Create("Panel", &car.transform());
    auto* filter = o->AddComponent<MeshFilter>();
    auto mesh = std::make_unique<Mesh>();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) mesh->vertices.push_back(PanelVertex(c, r));
    for (int r = 0; r + 1 < kRows; ++r)
      for (int c = 0; c + 1 < kCols; ++c) {
        const int a = r * kCols + c, b = a + 1, d = a + kCols, e = d + 1;
        mesh->triangles.insert(mesh->triangles.end(), {a, d, b, b, d, e});
      }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    filter->SetOwnedMesh(std::move(mesh));
    ZVK_Damage& d = car.damage;
    d.automaticInstallation = false;
    d.meshFilters = {filter};
    d.Initialize(car);
    return filter;
  }

  /// The panel point at the given grid offset from its centre, in world space.
  static Vector3 PanelWorld(ZVK_CarControllerV4& car, Vector3 local) { return car.transform().TransformPoint(local); }

  /// Largest distance of any vertex of `mesh` from `reference`.
  static float MaxOffset(const Mesh& mesh, const std::vector<Vector3>& reference) {
    float worst = 0;
    for (size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, (mesh.vertices[i] - reference[i]).magnitude());
    return worst;
  }
};

}  // namespace dj::test
