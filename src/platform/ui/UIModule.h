// UIModule: the engine module of the UI. At the start of each frame (after the input
// module) it runs the layout pass, builds the draw list, turns this frame's pointers into
// UI events and fades selectable tints. It owns the EventSystem, lets scripted input
// click UI objects by scene path, and — when a RenderModule exists — draws every canvas
// as an overlay after the 3D cameras. Add it after InputModule; one at a time.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/script/InputScript.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIGraph.h"

namespace dj {

class Selectable;
class UIDrawer;

class UIModule : public EngineModule {
 public:
  UIModule();
  ~UIModule() override;
  UIModule(const UIModule&) = delete;
  UIModule& operator=(const UIModule&) = delete;

  static UIModule* Current();

  void BeginFrame(Engine& engine) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;
  void Shutdown(Engine& engine) override;

  EventSystem& eventSystem() { return events_; }
  /// The draw list of the last pass (rebuilt each frame and before drawing).
  const std::vector<UIElement>& elements() const { return elements_; }
  /// Layout pass and a fresh draw list now (the drawer calls it before drawing).
  const std::vector<UIElement>& Refresh();

  /// Where a click on the object at a scene path ("Canvas/PlayButton") lands: the centre
  /// of its rect in screen pixels. Fails for a missing object, a hidden one (inactive),
  /// one without a rect on an enabled canvas, or one whose centre is off screen.
  static InputScript::ClickTarget ResolveClick(std::string_view path);

  /// Draws into the running RenderModule's overlay (done automatically at the start of
  /// any frame that finds one).
  void AttachRenderer();

 private:
  EventSystem events_;
  std::vector<UIElement> elements_;
  std::vector<Selectable*> selectables_;  // scratch copy of the registry, kept for its capacity
  std::unique_ptr<UIDrawer> drawer_;
};

}  // namespace dj
