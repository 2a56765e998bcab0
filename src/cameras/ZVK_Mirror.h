// ZVK_Mirror: a rear-view mirror camera on a vehicle. Its projection is flipped left to
// right (culling is inverted while it draws, so faces stay the right way round), it draws
// after the main camera, and only while the player controls the vehicle it belongs to.
// With `image` set it draws into a render texture of its own shown on that UI image
// (the mirror on the driving interface); otherwise its camera's own target is used.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Camera;
class RawImage;
class RenderTexture;

class ZVK_Mirror : public ZVK_Core {
  DJ_TYPE(ZVK_Mirror, ZVK_Core)
 public:
  Ref<RawImage> image;      ///< UI image that shows the mirror (optional)
  int textureWidth = 512;   ///< pixels of the mirror texture (16..4096)
  int textureHeight = 160;  ///< pixels

  /// The camera on the same object (null: the mirror switched itself off).
  Camera* cam() const;
  /// The texture the mirror draws into when `image` is set, else null.
  RenderTexture* texture() const;

 public:  // lifecycle
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnPreRender(Camera& camera) override;
  void OnPostRender(Camera& camera) override;

 private:
  Sequence RaiseDepth();
  Ref<Camera> cam_;
  Ref<RenderTexture> texture_;
};

}  // namespace dj
