// ZVK_MainCameraProvider: the main-camera cache, its render-notification hooks and the
// start-up and quit wiring.
#include "cameras/ZVK_MainCameraProvider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace dj {

namespace {

// Owner tags for the subscriptions (the StaticEvent lists drop them by owner).
const char kRenderOwner = 0;
const char kStartupOwner = 0;

// The quitting notification: the engine calls Shutdown on its modules when the
// application quits (and when the engine is destroyed).
struct QuitHook final : EngineModule {
  Engine* engine = nullptr;
  bool inShutdown = false;
  void Shutdown(Engine&) override {
    // The engine is walking its module list: Cleanup must not edit it now.
    inShutdown = true;
    ZVK_MainCameraProvider::Cleanup();
    inShutdown = false;
    engine = nullptr;
  }
};
QuitHook gQuitHook;
bool gInitialized = false;

void DropRenderSubscriptions() {
  Camera::onPreCull.RemoveAll(&kRenderOwner);
  Camera::onBeginRender.RemoveAll(&kRenderOwner);
}

}  // namespace

Camera* ZVK_MainCameraProvider::MainCamera() {
  Camera* cam = cachedCamera.get();
  if (!cam || !cam->gameObject()->activeInHierarchy()) {
    cam = Camera::main();
    cachedCamera = cam;
  }
  return cam;
}

void ZVK_MainCameraProvider::ForceRefresh() {
  Camera* previous = cachedCamera.get();
  Camera* cam = Camera::main();
  cachedCamera = cam;
  if (cam && cam != previous) OnMainCameraChanged.Raise(cam);
}

void ZVK_MainCameraProvider::Initialize() {
  DropRenderSubscriptions();
  Camera::onPreCull.Add([](Camera& c) { OnCameraPreCull(c); }, &kRenderOwner);
  Camera::onBeginRender.Add([](Camera& c) { OnBeginCameraRendering(c); }, &kRenderOwner);
  if (Engine* engine = Engine::Current()) {
    if (gQuitHook.engine && gQuitHook.engine != engine) gQuitHook.engine = nullptr;
    engine->AddModule(&gQuitHook);
    gQuitHook.engine = engine;
  }
  gInitialized = true;
}

void ZVK_MainCameraProvider::Cleanup() {
  DropRenderSubscriptions();
  if (gQuitHook.engine && !gQuitHook.inShutdown && Engine::Current() == gQuitHook.engine)
    gQuitHook.engine->RemoveModule(&gQuitHook);
  if (!gQuitHook.inShutdown) gQuitHook.engine = nullptr;
  cachedCamera = nullptr;
  gInitialized = false;
}

void ZVK_MainCameraProvider::ResetStatics() {
  DropRenderSubscriptions();
  cachedCamera = nullptr;
  OnMainCameraChanged.Clear();
}

void ZVK_MainCameraProvider::OnCameraPreCull(Camera& camera) { TryUpdate(&camera); }

void ZVK_MainCameraProvider::OnBeginCameraRendering(Camera& camera) { TryUpdate(&camera); }

void ZVK_MainCameraProvider::TryUpdate(Camera* camera) {
  // The common case (the cached camera renders again) costs one comparison.
  if (!camera || camera == cachedCamera.get() || !camera->CompareTag("MainCamera")) return;
  cachedCamera = camera;
  if (OnMainCameraChanged.count() > 0) OnMainCameraChanged.Raise(camera);
}

void ZVK_MainCameraProvider::InstallStartupHooks(Engine& engine) {
  ResetStatics();
  engine.sceneLoaded.RemoveAll(&kStartupOwner);
  Engine* target = &engine;
  engine.sceneLoaded.Add(
      [target](Scene&) {
        // Once, after the first scene: a raise walks a snapshot, so removing here is safe.
        target->sceneLoaded.RemoveAll(&kStartupOwner);
        Initialize();
      },
      &kStartupOwner);
}

bool ZVK_MainCameraProvider::initialized() { return gInitialized; }

}  // namespace dj
