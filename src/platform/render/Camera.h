// Camera: renders the scene from its object's pose into the screen or a render texture.
// Holds the projection and view maths (world to viewport and screen points, rays) that
// work the same with the GL and the null backend.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Rect.h"

namespace dj {

class RenderTexture;

class Camera : public Component {
  DJ_TYPE(Camera, Component)
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  /// A ray from a screen point into the world (direction is unit length).
  struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  // Editor fields.
  float fieldOfView = 60;           ///< vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;       ///< half the view height, world units
  float nearClipPlane = 0.3f;       ///< world units
  float farClipPlane = 1000;        ///< world units
  float depth = 0;                  ///< cameras render in increasing depth order
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  ///< SolidColor clear
  /// Normalised viewport: x, y from the bottom-left, width and height in 0..1.
  Rect rect{0, 0, 1, 1};
  LayerMask cullingMask = LayerMask::All();
  /// Renders into this texture instead of the screen when set.
  Ref<RenderTexture> targetTexture;
  /// With a target texture: draws every Nth frame only (the texture keeps the last picture
  /// meanwhile; a minimap at 20 Hz instead of 60 costs a third). 1: every frame. Ignored
  /// for cameras drawing to the screen.
  int renderInterval = 1;
  /// Flips front and back faces for this camera (mirrors with a flipped projection).
  bool invertCulling = false;
  /// Post-processing toggle of the camera rig (recorded; no effect in this renderer).
  bool allowPostProcessing = false;

  // Matrices. View space looks down +z (left-handed, like the world).
  /// World to view: the inverse of the camera's pose without scale, unless overridden.
  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& m);
  void ResetWorldToCameraMatrix();
  /// View to clip space (z in -1..1). Computed from the fields unless overridden.
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix();
  /// The projection the fields describe, ignoring any override (for building mirrors).
  Matrix4x4 NonOverriddenProjection() const;
  bool hasCustomProjection() const { return customProjection_; }

  // Sizes of what the camera draws into.
  /// Width / height of the camera's pixel rectangle.
  float aspect() const;
  /// The viewport in pixels of the target (screen or texture), from the bottom-left.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Points. Screen points are pixels from the bottom-left of the target; z is the depth
  // along the view direction in world units (negative behind the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Viewport points are 0..1 across the camera's rect; z as for screen points.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// The inverse of WorldToScreenPoint: z gives the depth in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  /// The enabled, active camera tagged "MainCamera" that was enabled first, or null.
  static Camera* main();
  /// The camera rendering right now (inside its hooks), else null.
  static Camera* current();
  /// Enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  /// Flips culling of every camera while set (set in OnPreRender, cleared in OnPostRender).
  static void SetInvertCullingGlobal(bool invert);
  static bool invertCullingGlobal();

  /// Raised for each camera before its renderers are culled, then as it begins drawing.
  static StaticEvent<Camera&> onPreCull;
  static StaticEvent<Camera&> onBeginRender;
  /// Raised after a camera has drawn.
  static StaticEvent<Camera&> onPostRender;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderModule;
  static void SetCurrent(Camera* camera);
  Matrix4x4 customProjectionMatrix_;
  Matrix4x4 customWorldToCameraMatrix_;
  bool customProjection_ = false;
  bool customWorldToCamera_ = false;
  int listIndex_ = -1;
};

DJ_ENUM(Camera::ClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");

}  // namespace dj
