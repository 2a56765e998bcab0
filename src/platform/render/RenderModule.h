// RenderModule: the engine module that owns the window (or none) and the backend. Each
// frame it pumps window events (BeginFrame), draws every enabled camera of the loaded
// scenes in depth order, then the overlay drawers (Render), presents, takes requested
// screenshots and paces to Time::targetFrameRate (EndFrame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/render/Texture.h"

union SDL_Event;

namespace dj {

class Camera;
class Canvas2D;
class RenderBackend;
class RenderTexture;
class Window;

class RenderModule : public EngineModule {
 public:
  enum class Backend {
    Null,       ///< no window, no GPU: state and camera maths only
    Gl,         ///< a window with an OpenGL 3.3 core context
    Offscreen,  ///< OpenGL through SDL's offscreen (EGL) driver: no display needed
  };
  struct Options {
    Backend backend = Backend::Gl;
    int width = 1280, height = 720;  ///< window or frame size, pixels
    bool vsync = true;
    bool fullscreen = false;
    bool resizable = true;
    std::string title = "DJ Drive";
    /// On a software rasteriser (llvmpipe...) start at
    /// QualitySettings::kSoftwareRendererDefault unless a level was already chosen.
    bool softwareQualityDefault = true;
    /// With nothing to draw on (the Null backend), still build each frame's draw lists (the
    /// cameras' scene lists and the overlays: what tests of drawing read). A headless game
    /// that draws nothing turns this off; cameras' render callbacks run either way.
    bool buildWithoutGpu = true;
  };

  /// Creates the module and its window/context. A GL backend that cannot start logs one
  /// error and falls back to Null (check backend()). The module becomes Current().
  static std::unique_ptr<RenderModule> Create(Backend backend, int width, int height);
  static std::unique_ptr<RenderModule> Create(const Options& options);
  /// The live module, or null.
  static RenderModule* Current();
  ~RenderModule() override;

  Backend backend() const { return backendKind_; }
  bool hasGpu() const { return backendKind_ != Backend::Null; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Engine hooks.
  void BeginFrame(Engine& engine) override;
  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  /// Draws one frame of the loaded scenes now (tests and tools call it outside Tick).
  void RenderFrame(Engine& engine);
  /// Waits until the GPU has finished the frames drawn so far (benchmarks, tools).
  void WaitForGpu();

  // Overlays.
  /// `draw` runs every rendered frame after the cameras, in increasing `order`.
  /// Returns an id for RemoveOverlayDrawer.
  int AddOverlayDrawer(std::function<void(Canvas2D&)> draw, int order = 0);
  void RemoveOverlayDrawer(int id);

  // Screenshots.
  /// Saves the next rendered frame as PNG at `path` (after its overlays).
  void RequestScreenshot(std::string path);
  /// Saves the last rendered frame now. False (one error line) without a GPU frame or
  /// when the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  /// Copies the last frame (row 0 at the bottom). False on the null backend.
  bool ReadFrame(std::vector<Color32>& pixels, int& width, int& height);
  /// Copies a render texture's pixels into it (see RenderTexture::ReadPixels).
  bool ReadRenderTexture(RenderTexture& texture);

  // Window.
  void SetVSync(bool on);
  void SetFullscreen(bool on);
  bool fullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  /// Every SDL event the window pumps (input listens here). Only raised with a window.
  static StaticEvent<const SDL_Event&> onSdlEvent;

  /// What the GL driver says about itself (empty strings and memory -1 on the null
  /// backend or when the driver does not tell its memory; software renderers don't).
  struct GpuInfo {
    std::string vendor, renderer, version;
    int64_t memoryMB = -1;
    bool software = false;  ///< llvmpipe, softpipe or swrast
  };
  GpuInfo gpuInfo() const;

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int overlayQuads = 0;
    int64_t frames = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  RenderModule();
  struct Overlay {
    int id;
    int order;
    std::function<void(Canvas2D&)> draw;
  };
  void PaceFrame(Engine& engine);

  Backend backendKind_ = Backend::Null;
  bool buildWithoutGpu_ = true;
  void DrawOverlays();  // lens flares, then the overlay drawers in order
  int width_ = 0, height_ = 0;
  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderBackend> gpu_;
  std::unique_ptr<Canvas2D> canvas_;
  struct SceneState;
  std::unique_ptr<SceneState> sceneState_;
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  std::string pendingScreenshot_;
  bool haveFrame_ = false;
  double nextFrameDue_ = 0;
  Stats stats_;
};

}  // namespace dj
