// Window: SDL2 window and GL context creation, swapping, fullscreen and events.
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace dj {

std::unique_ptr<Window> Window::Open(const Settings& s) {
  // SDL reads this variable when it picks a video driver, so it must be set before the video
  // subsystem starts.
  if (s.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Render", std::string("Cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // These attributes take effect when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth lives in the renderer's own frame buffers; the window needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.offscreen) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!w) {
    Log::Error("Render", std::string("Cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    Log::Error("Render", std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    // Failure undoes the earlier steps in reverse order.
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w, ctx);
  auto out = std::unique_ptr<Window>(new Window());
  out->window_ = w;
  out->context_ = ctx;
  out->fullscreen_ = s.fullscreen;
  out->offscreen_ = s.offscreen;
  // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. Offscreen
  // runs do not wait for a display.
  out->SetVSync(s.vsync && !s.offscreen);
  return out;
}

Window::~Window() {
  // The context goes before its window. Anything that still has GL objects to delete must do so
  // before this.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With high-DPI allowed, this can be larger than the window size that was asked for.
void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void Window::SetVSync(bool on) {
  // Adaptive vsync first, then plain; failure leaves the driver's default.
  if (on) {
    // SDL returns non-zero where adaptive vsync (-1) is not supported.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Render", std::string("Fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Recorded only after success, so the flag keeps matching the window and a failed switch can be
  // tried again.
  fullscreen_ = on;
}

void Window::PumpEvents(const std::function<void(const SDL_Event&)>& handle) {
  // One event object is reused for the whole loop, so a handler must copy what it wants to keep.
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace dj
