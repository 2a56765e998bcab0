// MinimapUIController: turns the map content with the player's heading, keeps the player's
// icon upright and places the finish icon and any other icons where the minimap camera sees
// their places, pinned to a circle inside the image. MinimapFinishIndicator places the
// finish icon alone. Both skip their work while a reference they need is missing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Camera;
class RectTransform;

class MinimapUIController : public Component {
  DJ_TYPE(MinimapUIController, Component)
 public:
  struct IconTarget {
    DJ_RECORD(IconTarget)
    std::string label;             ///< for the scene author
    Ref<SceneObject> worldTarget;  ///< the place
    Ref<RectTransform> iconUI;     ///< its icon
  };

  Ref<RectTransform> minimapRoot;   ///< turned with the player's heading
  Ref<RectTransform> minimapImage;  ///< icon positions are relative to its centre
  Ref<RectTransform> playerIcon;    ///< kept upright
  Ref<Camera> minimapCamera;
  Ref<SceneObject> finishPoint;
  Ref<RectTransform> finishIcon;
  std::vector<IconTarget> otherPoints;

  void SetPlayer(SceneObject* playerTransform) { player_ = playerTransform; }
  SceneObject* Player() const { return player_.get(); }
  /// Places `icon` for a world position: the camera's view of it on the image, pinned to the
  /// circle of radius image width / 2 − the icon's larger half side − 4.
  void UpdateIconPosition(RectTransform& icon, Vector3 worldPosition) const;

  void Update() override;

 private:
  Ref<SceneObject> player_;
};

class MinimapFinishIndicator : public Component {
  DJ_TYPE(MinimapFinishIndicator, Component)
 public:
  Ref<SceneObject> player;
  Ref<SceneObject> finishPoint;
  Ref<RectTransform> finishIcon;
  Ref<RectTransform> minimapImage;
  Ref<Camera> minimapCamera;

  void Start() override;
  void Update() override;
};

}  // namespace dj
