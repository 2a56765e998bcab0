// MinimapImage: shows the minimap camera's picture in this object's RawImage. Before the
// first frame it gives the camera a render texture (shared by every minimap of the run,
// "Minimap/Render Texture", `textureSize` pixels square) and the image that texture. The
// camera is `minimapCamera`, else the camera of the scene's MinimapFollow,
// MinimapController or MinimapSystem; icon placers under the same root that have no
// camera get it too. Without a camera the image stays empty.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Camera;
class RenderTexture;

class MinimapImage : public Component {
  DJ_TYPE(MinimapImage, Component)
 public:
  Ref<Camera> minimapCamera;
  int textureSize = 256;  ///< pixels per side

  /// The shared texture, made on first use.
  static RenderTexture* SharedTexture(int size);
  /// Connects camera and image now (also runs before the first frame).
  bool Connect();
  void Start() override { Connect(); }
};

}  // namespace dj
