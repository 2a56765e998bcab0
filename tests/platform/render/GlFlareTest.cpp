// A lens flare glows over the frame while its source is in sight and is gone once a wall
// stands between it and the camera.
#include "GlGapsFixture.h"
#include "platform/render/Geometry.h"
#include "platform/render/LensFlare.h"

namespace dj {
namespace {

using GlFlare = GlGapsScene;

TEST_F(GlFlare, GlowsInSightAndGoesBehindAWall) {
  Camera* cam = MainCamera({0, 0, 0}, {0, 0, 10});
  SceneObject* lamp = engine_->activeScene().CreateObject("Lamp");
  lamp->transform().SetPosition({0, 0, 10});
  auto* flare = lamp->AddComponent<LensFlare>();
  flare->fadeSpeed = 1000;  // no fade: each frame shows the current state
  const Vector3 at = cam->WorldToScreenPoint({0, 0, 10});
  Frame();
  const Color32 glow = At(at);
  EXPECT_GT(glow.r, 150) << "the glow at the source";
  EXPECT_GT(flare->visibility(), 0.99f);

  SceneObject* wall = Object("Wall", Geometry::Box({3, 3, 0.2f}), Unlit(Color(0.2f, 0.2f, 0.6f, 1)), {0, 0, 5});
  Frame();
  const Color32 hidden = At(at);
  EXPECT_FLOAT_EQ(flare->visibility(), 0);
  EXPECT_LT(hidden.r, 70) << "only the wall's own colour: " << int(hidden.r) << "," << int(hidden.g) << "," << int(hidden.b);
  EXPECT_GT(hidden.b, 120);

  wall->SetActive(false);
  Frame();
  EXPECT_GT(At(at).r, 150) << "back in sight";
}

}  // namespace
}  // namespace dj
