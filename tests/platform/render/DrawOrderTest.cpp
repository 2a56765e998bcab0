// What the scene side hands the backend for opaque surfaces (null backend): front to back
// by where each one ends along the view, so a ground reaching far beyond the things standing
// on it is drawn after them even when its centre is nearer; and which of them the sun's
// shadow map reaches (the rest skip the lookup).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SceneRenderer.h"

namespace dj {
namespace {

/// A 16:9 screen for the cameras here whatever an earlier test left (restored after).
struct WideScreen {
  int w = Screen::width(), h = Screen::height();
  WideScreen() { Screen::SetSize(1280, 720); }
  ~WideScreen() { Screen::SetSize(w, h); }
};

TEST(DrawOrder, OpaqueSurfacesGoFrontToBackByTheirFarSide) {
  WideScreen screen;
  Engine engine;
  Scene& scene = engine.activeScene();
  SceneObject* camObj = scene.CreateObject("Main Camera");
  camObj->transform().SetPosition({0, 2, 0});
  camObj->transform().LookAt({0, 0, 60});
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 5000;
  Material paint(Material::Shader::Lit);
  std::vector<std::pair<const Mesh*, std::string>> names;
  auto add = [&](const char* name, std::unique_ptr<Mesh> mesh, Vector3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    names.emplace_back(mesh.get(), name);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterials({&paint});
  };
  // Added in an order that matches neither rule.
  add("Ground", Geometry::Plane(3000, 3000, 4), {0, 0, 10});  // centre just ahead, reaches 1.5 km
  add("Far box", Geometry::Box({1, 1, 1}), {0, 0.5f, 200});
  add("Road", Geometry::Box({8, 0.3f, 40}), {0, 0.15f, 30});
  add("Near box", Geometry::Box({1, 1, 1}), {0, 0.5f, 8});
  SceneRenderer renderer;
  CameraFrame frame;
  renderer.Build(*cam, frame, false, 1);
  std::string order;
  for (const DrawItem& it : frame.opaque)
    for (const auto& [mesh, name] : names)
      if (mesh == it.mesh) order += (order.empty() ? "" : ", ") + name;
  EXPECT_EQ(order, "Near box, Road, Far box, Ground");
}


TEST(DrawOrder, OnlySurfacesTheShadowMapReachesLookItUp) {
  WideScreen screen;
  Engine engine;
  Scene& scene = engine.activeScene();
  QualitySettings::SetQualityLevel(3);  // soft shadows over 60 m
  SceneObject* camObj = scene.CreateObject("Main Camera");
  camObj->transform().SetPosition({0, 2, 0});
  camObj->transform().LookAt({0, 0, 60});
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 5000;
  SceneObject* sunObj = scene.CreateObject("Sun");
  sunObj->transform().SetEulerAngles({50, 0, 0});
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = Light::Type::Directional;
  sun->shadows = Light::Shadows::Soft;
  Material paint(Material::Shader::Lit);
  struct Case {
    const char* what;
    Vector3 at;
    bool receives;  // the renderer's own flag
    bool looksUp;
  };
  const Case cases[] = {{"in front, near", {0, 0.5f, 20}, true, true},
                        {"ahead, just inside the map's side", {26, 0.5f, 30}, true, true},
                        {"ahead, off the map's side", {60, 0.5f, 100}, true, false},
                        {"near, but it does not receive", {2, 0.5f, 15}, false, false}};
  std::vector<std::pair<const Mesh*, const Case*>> shapes;
  for (const Case& c : cases) {
    SceneObject* o = scene.CreateObject(c.what);
    o->transform().SetPosition(c.at);
    auto mesh = Geometry::Box({1, 1, 1});
    shapes.emplace_back(mesh.get(), &c);
    o->AddComponent<MeshFilter>()->SetOwnedMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({&paint});
    r->receiveShadows = c.receives;
  }
  SceneRenderer renderer;
  CameraFrame frame;
  renderer.Build(*cam, frame, false, 1);
  ASSERT_TRUE(frame.shadows);
  int seen = 0;
  for (const DrawItem& it : frame.opaque)
    for (const auto& [mesh, c] : shapes)
      if (mesh == it.mesh) {
        EXPECT_EQ(it.receiveShadows, c->looksUp) << c->what;
        ++seen;
      }
  EXPECT_EQ(seen, 4);
}

}  // namespace
}  // namespace dj
