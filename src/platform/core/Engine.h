// Engine: owns the scenes, the clocks and the scheduler, and runs one frame at a time:
//   1. fixed physics steps (each: pending Starts, FixedUpdate, module PhysicsStep —
//      simulation then trigger/collision callbacks —, then physics-step waits)
//   2. pending Starts   3. Update   4. next-frame, seconds and condition waits
//   5. LateUpdate   6. module Render (camera hooks)   7. end-of-frame waits
//   8. deferred destroys and delayed calls due   9. module EndFrame (store commit)
//  10. a requested scene load switches here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

namespace dj {

class Engine;

/// A subsystem the frame loop calls (physics, render, audio, input, UI, store).
/// Each hook runs on the main thread at the point of the frame named in its comment.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  /// Start of a frame, before the physics steps (input polling, event pumping).
  virtual void BeginFrame(Engine&) {}
  /// Inside each fixed step after FixedUpdate: simulate `dt` seconds of the active
  /// scene, then deliver trigger and collision callbacks.
  virtual void PhysicsStep(Engine&, float dt) {}
  /// After LateUpdate.
  virtual void Render(Engine&) {}
  /// After deferred destroys, last thing in the frame.
  virtual void EndFrame(Engine&) {}
  /// A scene has just been created (before its objects exist) / is about to be unloaded.
  virtual void SceneCreated(Engine&, Scene&) {}
  virtual void SceneUnloading(Engine&, Scene&) {}
  virtual void Shutdown(Engine&) {}
};

/// Builds a scene's objects. Returns false when the scene cannot be built.
using SceneBuilder = std::function<bool(Scene&)>;

/// The progress of an asynchronous scene load.
class AsyncOperation {
 public:
  /// 0..0.9 while loading; stays at 0.9 until activation is allowed; 1 once done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  std::string scene;
  int framesLoaded = 0;
};

struct EngineConfig {
  float fixedDeltaTime = 0.02f;     // s
  float maximumDeltaTime = 0.3333333f;  // s, cap on scaled time per frame
  int targetFrameRate = 60;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Asserts when none exists.
  static Engine& Get();
  static Engine* Current();

  void AddModule(EngineModule* module);  ///< not owned
  void RemoveModule(EngineModule* module);

  /// Runs one frame of `unscaledDeltaSeconds` of real time.
  void Tick(double unscaledDeltaSeconds);

  // Scenes.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& templateScene() { return *templates_; }
  /// Scenes whose objects count as loaded: the active one, then the persistent one.
  std::vector<Scene*> loadedScenes();
  /// The names of the build list: index i loads buildList[i].
  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  /// How scenes are made; by default nothing is registered and only names with a
  /// registered builder or the fallback (the scene file loader) load.
  void RegisterSceneBuilder(std::string name, SceneBuilder builder);
  /// The fallback for names without a registered builder. `prepare` runs before the
  /// current scene is unloaded and gives the builder of the named scene, or why it cannot
  /// be built (a file that does not parse: the file, line and column), in which case the
  /// engine logs that in one line and the current scene stays. `exists` answers
  /// LoadScene's check.
  using SceneFallback = std::function<Result<SceneBuilder>(const std::string& name)>;
  void SetSceneFallback(SceneFallback prepare, std::function<bool(const std::string&)> exists);
  /// Replaces the active scene at the end of this frame. An unknown name logs one error
  /// (with the nearest names of the build list) and keeps the current scene. Returns
  /// false when the name is unknown. A scene that turns out not to be buildable when the
  /// switch comes keeps the current scene too (the loader logs why).
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  /// Loads over several frames; see AsyncOperation. Null for an unknown scene. A scene
  /// that cannot be built ends the operation (isDone) with the current scene kept.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Loads a scene synchronously right now (start-up and tests). False when the name is
  /// unknown or the scene cannot be built; the current scene stays then.
  bool LoadSceneNow(std::string_view name);
  /// Keeps an object (a root, or the root of the given object) alive across loads.
  void DontDestroyOnLoad(SceneObject* object);
  /// While held, new objects and components get no callbacks; releasing the last hold
  /// runs Awake and OnEnable for everything created meanwhile, in creation order.
  /// Scene loading and Instantiate use it so references are in place before Awake.
  void HoldLifecycle();
  void ReleaseLifecycle();

  // Objects.
  /// Destroys an object (with its children) or a component at the end of the frame,
  /// or after `delaySeconds` of scaled time.
  void Destroy(EngineObject* object, float delaySeconds = 0);
  /// Immediate destroy, for the engine and tools only.
  void DestroyImmediate(EngineObject* object);
  /// Copies an object and its hierarchy (components and field values) into the active
  /// scene. References inside the copied hierarchy point into the copy; others are kept.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
  SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  /// The copy Instantiate makes, into any scene (the template scene, for templates placed
  /// inside templates) under `parent`, with the local pose kept. Lifecycle callbacks run as
  /// the scene's rules say once the copy is complete.
  SceneObject* CopyInto(const SceneObject& original, Scene& scene, Transform* parent = nullptr);

  // Finds over loaded scenes.
  Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false);
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false);
  SceneObject* FindWithTag(std::string_view tag);
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
  /// An active object by name or path, as in the scene.
  SceneObject* Find(std::string_view nameOrPath);

  // Application state.
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  /// Quit requested by the game: the runner stops after this frame; OnApplicationQuit runs.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool focused() const { return focused_; }
  bool paused() const { return paused_; }
  /// Runs OnApplicationQuit on every component and the module shutdowns (idempotent).
  void Shutdown();

  Scheduler& scheduler() { return scheduler_; }
  EngineConfig& config() { return config_; }

  // Clocks (read through Time).
  struct Clocks {
    double time = 0;              // scaled s since start
    double unscaledTime = 0;      // s since start
    double realTime = 0;          // real s since start (driven by Tick in headless runs)
    double timeAtSceneLoad = 0;   // scaled time when the active scene loaded
    double fixedTime = 0;         // scaled time of the last physics step
    float deltaTime = 0;          // scaled frame (or step) time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  Clocks& clocks() { return clocks_; }
  const Clocks& clocks() const { return clocks_; }

  /// Raised at the start of a scene load (old scene still loaded) and when one is active.
  StaticEvent<Scene&> sceneUnloading;
  StaticEvent<Scene&> sceneLoaded;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Scene;
  struct PendingDestroy {
    Ref<EngineObject> target;
    double when;
  };
  struct PendingInvoke {
    Ref<Component> target;
    std::string method;
    double when;
  };
  friend void InvokeLater(Component*, std::string_view, float);

  // Lifecycle plumbing called by SceneObject and Component.
  void ComponentAdded(Component* c);
  void ObjectBecameActive(SceneObject* o);
  void ObjectBecameInactive(SceneObject* o);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);

  void RunStarts(Scene& s);
  void FixedStep(float dt);
  void ProcessDestroys();
  void ProcessInvokes();
  void ProcessSceneLoad();
  bool SwitchScene(const std::string& name);
  bool SceneExists(const std::string& name) const;
  void LogUnknownScene(const std::string& name) const;
  void DestroyObjectNow(SceneObject* o);
  void DestroyComponentNow(Component* c);

  EngineConfig config_;
  Clocks clocks_;
  Scheduler scheduler_;
  std::vector<EngineModule*> modules_;
  std::unique_ptr<Scene> active_, persistent_, templates_;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, SceneBuilder> builders_;
  SceneFallback fallbackPrepare_;
  std::function<bool(const std::string&)> fallbackExists_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingInvoke> invokes_;
  int lifecycleHolds_ = 0;
  std::vector<Ref<Component>> heldComponents_;
  int64_t fixedStepCount_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool focused_ = true, paused_ = false;
};

/// Engine-wide clocks. Scaled time stops while the time scale is 0.
struct Time {
  static float deltaTime();            ///< s; the step length inside a physics step
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  /// 0 freezes physics, scaled time and scaled waits; survives scene loads.
  static void SetTimeScale(float scale);
  static float time();                 ///< scaled s since start
  static double timeAsDouble();
  static float unscaledTime();
  static float timeSinceLevelLoad();   ///< scaled s since the active scene loaded
  static float realtimeSinceStartup();
  static float fixedTime();
  static int64_t frameCount();
  static bool inFixedTimeStep();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float maximumDeltaTime();
};

/// Scene loading as the game calls it.
struct SceneManager {
  static bool LoadScene(std::string_view name) { return Engine::Get().LoadScene(name); }
  static bool LoadScene(int buildIndex) { return Engine::Get().LoadScene(buildIndex); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view n) { return Engine::Get().LoadSceneAsync(n); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int i) { return Engine::Get().LoadSceneAsync(i); }
  static Scene& GetActiveScene() { return Engine::Get().activeScene(); }
  static int sceneCountInBuildSettings() { return static_cast<int>(Engine::Get().buildList().size()); }
};

// Free helpers mirroring what components call most.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return static_cast<T*>(Engine::Get().FindObjectOfType(T::StaticType(), includeInactive));
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::Get().FindObjectsOfType(T::StaticType(), includeInactive)) out.push_back(static_cast<T*>(c));
  return out;
}
inline void Destroy(EngineObject* o, float delay = 0) { Engine::Get().Destroy(o, delay); }
inline SceneObject* Instantiate(const SceneObject& o, Vector3 p, Quaternion r, Transform* parent = nullptr) {
  return Engine::Get().Instantiate(o, p, r, parent);
}
inline SceneObject* Instantiate(const SceneObject& o, Transform* parent = nullptr, bool worldPositionStays = false) {
  return Engine::Get().Instantiate(o, parent, worldPositionStays);
}
/// Instantiates and returns the component of the same type on the copy.
template <class T> T* Instantiate(const T& component, Vector3 p, Quaternion r, Transform* parent = nullptr) {
  SceneObject* copy = Engine::Get().Instantiate(*component.gameObject(), p, r, parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace dj
