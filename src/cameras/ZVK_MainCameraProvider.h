// ZVK_MainCameraProvider: the cached main camera of the vehicle package. It follows the
// engine's per-camera render notifications to notice when another camera tagged
// "MainCamera" starts rendering, and announces every change through one event.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace dj {

class Camera;
class Engine;

/// Static service; no instances. Everything runs on the main thread except the event's
/// add and remove, which are lock-free list swaps.
class ZVK_MainCameraProvider {
 public:
  ZVK_MainCameraProvider() = delete;

  /// The current main camera; empty until first known. Read it through MainCamera().
  static inline Ref<Camera> cachedCamera;
  /// Raised with the new camera when the cache changes through a render notification or
  /// ForceRefresh (never by reading MainCamera). Never raised with null.
  static inline StaticEvent<Camera*> OnMainCameraChanged;

  /// The cached camera. When the cache is empty, its camera was destroyed, or its object
  /// is not active in the hierarchy, the cache first takes the engine's main camera
  /// (Camera::main()). Never raises the event. Null when no camera is tagged "MainCamera".
  static Camera* MainCamera();
  /// Re-reads the engine's main camera into the cache; raises the event when that camera
  /// is not null and differs from the previous cache.
  static void ForceRefresh();

  /// Subscribes to the pre-cull and begin-render notifications and to the application's
  /// quitting (the current engine's shutdown). Calling it again changes nothing.
  static void Initialize();
  /// Undoes Initialize and empties the cache; the event's subscribers stay.
  static void Cleanup();
  /// Start-up reset: drops the render subscriptions, the cache and every event subscriber.
  static void ResetStatics();

  /// The two render notification handlers; both only call TryUpdate.
  static void OnCameraPreCull(Camera& camera);
  static void OnBeginCameraRendering(Camera& camera);
  /// The cache rule: a camera that is not the cached one and is tagged "MainCamera"
  /// becomes the cache, and the event is raised with it. Null is ignored.
  static void TryUpdate(Camera* camera);

  /// The start-up hooks in one call, for the application before it loads its first
  /// scene: ResetStatics() now and Initialize() once the first scene has loaded.
  static void InstallStartupHooks(Engine& engine);
  /// True between Initialize and Cleanup.
  static bool initialized();
};

}  // namespace dj
