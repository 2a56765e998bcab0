// RenderBackend: what a drawing backend provides (GL, or nothing for the null case),
// and the backend-neutral description of one camera's frame that the scene side builds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Rect.h"
#include "platform/render/Camera.h"

namespace dj {

class Canvas2D;
class Material;
class Mesh;
class RenderTexture;

/// An sRGB colour as authored to the renderer's linear light (gamma 2, as the shaders decode
/// textures). Colours brighter than 1 (HDR emission) keep their intensity: the hue is
/// linearised, then scaled. Alpha is unchanged.
inline Color ToLinear(Color c) {
  const float m = std::max({c.r, c.g, c.b, 1.0f});
  const float r = c.r / m, g = c.g / m, b = c.b / m;
  return Color(r * r * m, g * g * m, b * b * m, c.a);
}

/// A light as the shaders see it (world space, linear colour premultiplied by intensity).
struct DrawLight {
  int type = 1;  ///< 0 directional, 1 point, 2 spot
  Vector3 position;
  Vector3 direction;  ///< the way the light shines (unit)
  Color color;
  float range = 10;
  float cosOuter = 0, cosInner = 0;  ///< spot cone cosines
  bool perVertex = false;   ///< ForceVertex
  bool forcePixel = false;  ///< ForcePixel
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  float viewDepth = 0;     ///< depth of the bounds' centre along the view (blended: back to front)
  float farDepth = 0;      ///< and of their far side (opaque: front to back by where they end)
  int lights[8] = {};      ///< indices into CameraFrame::lights, brightest first
  bool perPixel[8] = {};   ///< shade that light per pixel (else per vertex)
  int lightCount = 0;
  int pixelLightCount = 0; ///< lights[0, pixelLightCount) are the per-pixel ones
  bool receiveShadows = true;   ///< and it lies where the sun's shadow map reaches
  bool castShadows = true;
  bool hasBounds = false;
  Bounds bounds;             ///< world bounds when hasBounds
  int indexStart = 0;      ///< the sub-mesh drawn: a range of the mesh's triangle indices
  int indexCount = -1;     ///< -1: the whole mesh
};

struct CameraFrame {
  Camera* camera = nullptr;
  Matrix4x4 view, projection;
  Vector3 position;
  Rect viewport;               ///< pixels in the target, bottom-left origin
  RenderTexture* target = nullptr;
  Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
  Color background;
  Color skyTop, skyHorizon, skyBottom, ambient;  ///< sRGB as authored
  Color horizonGlow;           ///< sRGB, alpha = strength
  float clouds = 0, stars = 0;
  float sunSize = 0;           ///< disc radius, degrees
  bool hasSun = false;
  Vector3 sunDirection;        ///< the way the sun (or moon) shines (unit)
  Color sunColor;              ///< its colour × intensity
  float exposure = 1;
  // Quality features.
  bool normalMaps = false, detailTextures = false;
  bool bloom = false, antiAliasing = false;  ///< post passes (main frame only)
  bool fog = false;
  int fogMode = 2;             ///< 0 linear, 1 exp, 2 exp2
  Color fogColor;
  float fogDensity = 0, fogStart = 0, fogEnd = 0;
  bool invertCulling = false;
  std::vector<DrawLight> lights;
  std::vector<DrawItem> opaque;       ///< front to back
  std::vector<DrawItem> transparent;  ///< back to front
  // Sun shadow map.
  bool shadows = false;
  bool softShadows = false;
  bool wideShadowFilter = false;  ///< soft shadows: four filtered taps instead of one
  int shadowResolution = 1024;
  Matrix4x4 shadowViewProjection;
  std::vector<DrawItem> casters;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Starts a frame of width × height window pixels; 3D draws at `resolutionScale` of it.
  virtual void BeginFrame(int width, int height, float resolutionScale) = 0;
  virtual void DrawCamera(const CameraFrame& frame) = 0;
  /// Draws the overlay over everything drawn this frame (full resolution).
  virtual void DrawOverlay(const Canvas2D& canvas) = 0;
  /// Finishes the frame; with `present` also copies it to the window's back buffer
  /// (the window swaps it). Offscreen runs keep the frame only in the backend.
  virtual void EndFrame(bool present) = 0;
  virtual bool ReadFrame(std::vector<Color32>& pixels, int& width, int& height) = 0;
  virtual bool ReadRenderTexture(RenderTexture& texture) = 0;
  /// Driver strings and memory; memory -1 when the driver does not tell.
  virtual void Describe(std::string& vendor, std::string& renderer, std::string& version, int64_t& memoryMB) const {}
  /// Blocks until the GPU has finished everything submitted (benchmarks).
  virtual void Finish() {}
  virtual int drawCalls() const { return 0; }
  virtual int triangles() const { return 0; }
};

}  // namespace dj
