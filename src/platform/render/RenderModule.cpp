// RenderModule: backend selection, the per-frame camera loop, overlays, presenting,
// screenshots and frame pacing.
#include "platform/render/RenderModule.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/LensFlare.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/backend/RenderBackend.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/render/modeling/KitLoader.h"
#include "platform/render/modeling/ModelLibrary.h"
#include "platform/render/texgen/GeneratedAssets.h"

namespace dj {

StaticEvent<const SDL_Event&> RenderModule::onSdlEvent;

namespace {
// Create sets this last, so a later module replaces an earlier one.
RenderModule* gCurrent = nullptr;
// Seconds on a monotonic clock, so a change of the system time cannot upset the frame pacing.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The scene side that survives between frames.
// The per-frame lists are kept so steady frames allocate nothing.
struct RenderModule::SceneState {
  SceneRenderer scene;
  CameraFrame frame;
  // RenderFrame refills these lists on every call and walks them while callbacks run, so it must
  // not be called again from inside a camera callback.
  std::vector<Camera*> cameras, cameraScratch;
  // Held as Ref, not raw pointers, because a callback may destroy a camera or component in the
  // middle of the frame; each one is tested again before use.
  std::vector<Ref<Camera>> cameraRefs;
  std::vector<Ref<Component>> hooks;
  std::vector<Overlay> overlayScratch;
  std::vector<int> overlayIds;
};

// The canvas and scene state exist on every backend, so the frame code uses them without null
// checks; only the window and GPU may be missing.
RenderModule::RenderModule() : canvas_(std::make_unique<Canvas2D>()), sceneState_(std::make_unique<SceneState>()) {}

RenderModule::~RenderModule() {
  // Dying before the engine must not leave it calling a freed module.
  if (Engine* e = Engine::Current()) e->RemoveModule(this);
  gpu_.reset();  // GL objects go before the context
  window_.reset();
  // An older module that dies after a newer one was created leaves the newer one current.
  if (gCurrent == this) gCurrent = nullptr;
}

RenderModule* RenderModule::Current() { return gCurrent; }

std::unique_ptr<RenderModule> RenderModule::Create(Backend backend, int width, int height) {
  Options o;
  o.backend = backend;
  o.width = width;
  o.height = height;
  return Create(o);
}

// The module starts as Null and takes the requested backend only once both the window and the GL
// backend exist. If either fails it is still returned, at the requested size, so callers check
// backend() rather than the pointer.
std::unique_ptr<RenderModule> RenderModule::Create(const Options& o) {
  auto m = std::unique_ptr<RenderModule>(new RenderModule());
  m->width_ = std::max(1, o.width);
  m->height_ = std::max(1, o.height);
  m->backendKind_ = Backend::Null;
  m->buildWithoutGpu_ = o.buildWithoutGpu;
  if (o.backend != Backend::Null) {
    Window::Settings ws;
    ws.width = m->width_;
    ws.height = m->height_;
    ws.title = o.title;
    ws.offscreen = o.backend == Backend::Offscreen;
    ws.vsync = o.vsync;
    ws.fullscreen = o.fullscreen && !ws.offscreen;
    ws.resizable = o.resizable;
    m->window_ = Window::Open(ws);
    if (m->window_) {
      m->gpu_ = CreateGlBackend();
      if (m->gpu_) {
        m->backendKind_ = o.backend;
        // The drawable size can differ from the requested one (fullscreen, high-DPI displays), so
        // the real size replaces it before Screen hears of it.
        m->window_->DrawableSize(m->width_, m->height_);
      } else {
        m->window_.reset();
      }
    }
    if (!m->gpu_) Log::Error("Render", "OpenGL is not available; drawing nothing (null renderer)");
  }
  // Has to come after the backend is up, since gpuInfo() asks the driver. SetDefaultLevel does not
  // count as a choice, so a later SetQualityLevel still wins.
  if (m->gpu_ && o.softwareQualityDefault && !QualitySettings::levelChosen() && m->gpuInfo().software) {
    QualitySettings::SetDefaultLevel(QualitySettings::kSoftwareRendererDefault);
    Log::Info("Render", "Software renderer: starting at quality level \"" + QualitySettings::current().name + "\"");
  }
  Screen::SetSize(m->width_, m->height_);
  // Loaders only (nothing is built until a scene asks for it: start-up stays quick).
  Texture::InstallResourceLoader();
  KitLoader::InstallResourceLoader();
  ModelLibrary::InstallResourceLoader();
  GeneratedAssets::InstallResourceLoader();
  gCurrent = m.get();
  return m;
}

void RenderModule::BeginFrame(Engine& engine) {
  if (!window_) return;
  window_->PumpEvents([&](const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: engine.Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          window_->DrawableSize(width_, height_);
          Screen::SetSize(width_, height_);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          engine.SetFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          engine.SetFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          engine.Quit();
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, otherwise holding F11 or Alt+Enter would flip the mode back and
        // forth.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
          ToggleFullscreen();
        break;
      default: break;
    }
    // Listeners get every pumped event, including those handled above, and get it afterwards: on a
    // resize they already see the new Screen size.
    onSdlEvent.Raise(e);
  });
}

void RenderModule::Render(Engine& engine) { RenderFrame(engine); }

void RenderModule::DrawOverlays() {
  SceneState* state = sceneState_.get();
  LensFlare::DrawAll(*canvas_, Time::unscaledDeltaTime());
  // The sort is stable, so drawers of equal order run in the order they were added.
  // AddOverlayDrawer can therefore simply append.
  StableSortReusing(overlays_, state->overlayScratch, [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  // A drawer may add or remove drawers: walk a list of ids and look each one up.
  std::vector<int>& ids = state->overlayIds;
  ids.clear();
  // A drawer added during the walk is not in this list and first runs next frame; one removed
  // before its turn is not found and is skipped.
  for (const Overlay& o : overlays_) ids.push_back(o.id);
  for (int id : ids) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; });
    if (it != overlays_.end()) it->draw(*canvas_);
  }
}

void RenderModule::RenderFrame(Engine& engine) {
  SceneState* state = sceneState_.get();
  // Incremented first, so the first frame is number 1. Slow render texture cameras are timed by
  // it: with renderInterval 3 and slot 1, a texture already drawn once is drawn again when
  // (frameIndex + 1) % 3 is 0, at frames 2, 5, 8 and so on.
  const int64_t frameIndex = ++stats_.frames;
  stats_.cameras = 0;
  const bool gpu = gpu_ != nullptr;
  const bool build = gpu || buildWithoutGpu_;
  if (window_) {
    // Asked again here because RenderFrame can be called directly, without BeginFrame having
    // pumped a resize event.
    window_->DrawableSize(width_, height_);
    Screen::SetSize(width_, height_);
  }
  // The scale is read every frame, so a new quality level takes effect with the next one.
  if (gpu) gpu_->BeginFrame(width_, height_, QualitySettings::current().resolutionScale);

  // Enabled cameras by depth (ties: enable order).
  std::vector<Camera*>& cams = state->cameras;
  cams.clear();
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  StableSortReusing(cams, state->cameraScratch, [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<Ref<Camera>>& refs = state->cameraRefs;
  refs.assign(cams.begin(), cams.end());
  for (Ref<Camera>& ref : refs) {
    Camera* cam = ref.get();
    if (!cam || !cam->isActiveAndEnabled()) continue;
    // A render texture's slow camera: its frames fall on every Nth frame (staggered by slot so
    // several such cameras share the load), after a first one at once.
    if (RenderTexture* rt = cam->targetTexture.get(); rt && cam->renderInterval > 1 && rt->renderCount() > 0 &&
                                                      (frameIndex + cam->slot()) % cam->renderInterval != 0)
      continue;
    Camera::SetCurrent(cam);
    Camera::onPreCull.Raise(*cam);
    Camera::onBeginRender.Raise(*cam);
    // The handlers just raised may have destroyed the camera.
    if (!ref) continue;
    SceneObject* obj = cam->gameObject();
    std::vector<Ref<Component>>& hooks = state->hooks;
    hooks.clear();
    // A snapshot, so callbacks can add or remove components without upsetting the loop. The same
    // list serves OnPostRender, so a component added by OnPreRender gets neither call this frame.
    for (auto& c : obj->components()) hooks.emplace_back(c.get());
    for (auto& h : hooks)
      if (Component* c = h.get(); c && c->isActiveAndEnabled()) c->OnPreRender(*cam);
    // OnPreRender may have destroyed the camera as well, and Build needs it alive.
    if (!ref) continue;
    if (build) state->scene.Build(*cam, state->frame, gpu, frameIndex);
    if (gpu) {
      gpu_->DrawCamera(state->frame);
      // Counted only when the GPU really drew, as a count of 0 is what lets a slow camera draw its
      // first frame without waiting for its turn.
      if (RenderTexture* rt = cam->targetTexture.get()) ++rt->renderCount_;
    }
    ++stats_.cameras;
    for (auto& h : hooks)
      if (Component* c = h.get(); c && c->isActiveAndEnabled()) c->OnPostRender(*cam);
    if (ref) Camera::onPostRender.Raise(*cam);
    Camera::SetCurrent(nullptr);
  }

  // Overlays: lens flares first, then the drawers in order.
  canvas_->Begin(width_, height_);
  if (build) DrawOverlays();
  // Each quad has four vertices, so 400 vertices count as 100 quads.
  stats_.overlayQuads = static_cast<int>(canvas_->vertices().size() / 4);
  if (gpu) {
    gpu_->DrawOverlay(*canvas_);
    // Offscreen frames have no one to show them to: they stay in the frame buffer.
    const bool present = backendKind_ == Backend::Gl;
    gpu_->EndFrame(present);
    stats_.drawCalls = gpu_->drawCalls();
    stats_.triangles = gpu_->triangles();
    // Must be set before the screenshot below, because ReadFrame refuses to read until a frame
    // exists.
    haveFrame_ = true;
    if (!pendingScreenshot_.empty()) {
      SaveScreenshot(pendingScreenshot_);
      // Cleared whether or not the save worked, so a bad path is reported once and not tried again
      // each frame.
      pendingScreenshot_.clear();
    }
    if (present) window_->Swap();
  } else if (!pendingScreenshot_.empty()) {
    Log::Error("Render", "Cannot save screenshot '" + pendingScreenshot_ + "': the null renderer draws no frames");
    pendingScreenshot_.clear();
  }
}

void RenderModule::WaitForGpu() {
  if (gpu_) gpu_->Finish();
}

void RenderModule::EndFrame(Engine& engine) { PaceFrame(engine); }

void RenderModule::PaceFrame(Engine&) {
  // Only a visible window waits; headless and offscreen runs go as fast as they can.
  if (backendKind_ != Backend::Gl) return;
  int fps = Time::targetFrameRate();
  if (fps <= 0) return;
  double period = 1.0 / fps, now = Now();
  // Starts the schedule, or restarts it after a long stall. At 60 fps the period is 16.7 ms: being
  // up to about 67 ms behind is made up by skipping waits, while a longer delay is forgotten
  // instead of causing a burst of unpaced frames.
  if (nextFrameDue_ <= 0 || now - nextFrameDue_ > period * 4) nextFrameDue_ = now;
  // Steps from the previous due time, not from now, so sleeping slightly too long does not add up
  // over many frames.
  nextFrameDue_ += period;
  double wait = nextFrameDue_ - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Nothing to do here: the window and GL objects live until the destructor.
void RenderModule::Shutdown(Engine&) {}

int RenderModule::AddOverlayDrawer(std::function<void(Canvas2D&)> draw, int order) {
  // Ids only count up and are not reused, so removing a drawer twice cannot hit another one.
  int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(draw)});
  return id;
}

void RenderModule::RemoveOverlayDrawer(int id) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.id == id; });
}

// Holds a single path: a second request before the next frame replaces the first.
void RenderModule::RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

bool RenderModule::ReadFrame(std::vector<Color32>& pixels, int& width, int& height) {
  if (!gpu_ || !haveFrame_) return false;
  return gpu_->ReadFrame(pixels, width, height);
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  std::vector<Color32> px;
  int w = 0, h = 0;
  if (!ReadFrame(px, w, h)) {
    Log::Error("Render", "Cannot save screenshot '" + path + "': no rendered frame (null renderer or nothing drawn yet)");
    return false;
  }
  Texture t(w, h);
  t.pixels() = std::move(px);
  if (!t.SavePng(path)) return false;
  Log::Info("Render", "Saved screenshot '" + path + "' (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

bool RenderModule::ReadRenderTexture(RenderTexture& texture) {
  if (!gpu_) {
    // Without a GPU the texture still gets a full set of transparent black pixels, so callers that
    // ignore the result read a buffer of the right size.
    texture.pixels().assign(static_cast<size_t>(texture.width()) * texture.height(), Color32(0, 0, 0, 0));
    return false;
  }
  return gpu_->ReadRenderTexture(texture);
}

RenderModule::GpuInfo RenderModule::gpuInfo() const {
  GpuInfo info;
  if (!gpu_) return info;
  gpu_->Describe(info.vendor, info.renderer, info.version, info.memoryMB);
  for (const char* s : {"llvmpipe", "softpipe", "swrast", "Software"})
    if (info.renderer.find(s) != std::string::npos) info.software = true;
  return info;
}

void RenderModule::SetVSync(bool on) {
  if (window_) window_->SetVSync(on);
}

void RenderModule::SetFullscreen(bool on) {
  // Offscreen windows ignore the request.
  if (window_ && !window_->offscreen()) window_->SetFullscreen(on);
}

bool RenderModule::fullscreen() const { return window_ && window_->fullscreen(); }

}  // namespace dj
