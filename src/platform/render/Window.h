// Window: the SDL2 window and its OpenGL 3.3 core context (also under SDL's offscreen
// driver, which gives an EGL context with no display). Pumps events for the module.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace dj {

class Window {
 public:
  struct Settings {
    int width = 1280, height = 720;
    std::string title = "DJ Drive";
    bool offscreen = false;  ///< use SDL's offscreen video driver (no display needed)
    bool vsync = true;
    bool fullscreen = false;
    bool resizable = true;
  };
  /// Opens the window and makes its context current; null (one error line) on failure.
  static std::unique_ptr<Window> Open(const Settings& settings);
  ~Window();

  /// Drawable size in pixels.
  void DrawableSize(int& width, int& height) const;
  void Swap();
  void SetVSync(bool on);
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  /// Polls every pending event and hands each to `handle`.
  void PumpEvents(const std::function<void(const SDL_Event&)>& handle);
  bool offscreen() const { return offscreen_; }

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  bool offscreen_ = false;
};

}  // namespace dj
