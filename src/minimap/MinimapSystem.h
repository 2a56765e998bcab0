// MinimapSystem: the all-in-one minimap. It finds the player by tag, keeps its camera above
// the player looking down, and places four icons by the horizontal world distance of their
// places from the player (`mapScale` UI units per metre, world z up on the map).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Camera;
class RectTransform;

class MinimapSystem : public Component {
  DJ_TYPE(MinimapSystem, Component)
 public:
  Ref<Camera> minimapCamera;
  float cameraHeight = 50;  ///< m above the player
  bool rotateWithPlayer = false;
  Ref<RectTransform> minimapRect;  ///< icons are placed only when set
  Ref<RectTransform> iconPlayer, iconFinish, iconPetrol, iconShop;
  Ref<SceneObject> targetFinish, targetPetrol, targetShop;
  float mapScale = 2;  ///< UI units per metre

  SceneObject* player() const { return player_.get(); }
  void Update() override;

 private:
  void PlaceIcon(RectTransform* icon, const SceneObject* place) const;
  Ref<SceneObject> player_;
};

}  // namespace dj
