// The UI step of each frame, scripted clicks and the renderer hook-up.
#include "platform/ui/UIModule.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/draw/UIDrawer.h"

namespace dj {

namespace {
// Keeps one order every frame: layout first, then the list of graphics, then pointer events, then
// tints, so a pointer is tested against rects placed in the same frame. The list lives in
// elements_, which the drawer has rebuilt again just before drawing. Scripted clicks go through a
// static resolver that the newest module claims, and that path runs its own layout pass.
UIModule* gCurrent = nullptr;

std::string Pixels(Vector2 p) { return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")"; }
}  // namespace

UIModule::UIModule() {
  gCurrent = this;
  InputScript::SetClickResolver([](std::string_view path) { return ResolveClick(path); });
}

UIModule::~UIModule() {
  // A later module may have taken over both the pointer and the resolver; then they must stay as
  // they are.
  if (gCurrent == this) {
    gCurrent = nullptr;
    InputScript::SetClickResolver(nullptr);
  }
}

UIModule* UIModule::Current() { return gCurrent; }

// The returned reference is to elements_ itself, so the next call overwrites what the caller
// holds.
const std::vector<UIElement>& UIModule::Refresh() {
  UILayout::UpdateAll();
  UIGraph::Collect(elements_);
  return elements_;
}

void UIModule::BeginFrame(Engine& engine) {
  if (!drawer_) AttachRenderer();  // a renderer may start after the UI
  Refresh();
  events_.Process(elements_);
  const float dt = engine.clocks().unscaledDeltaTime;
  // A tint update may not change the registry, but copy in case a handler did earlier
  // (into a buffer kept between frames).
  selectables_ = Selectable::allSelectables();
  for (Selectable* s : selectables_) s->UpdateVisualState(dt);
}

void UIModule::SceneUnloading(Engine&, Scene&) { events_.Reset(); }

// Destroying the drawer removes the overlay callback, which refers to this module.
void UIModule::Shutdown(Engine&) { drawer_.reset(); }

void UIModule::AttachRenderer() {
  if (!drawer_) drawer_ = UIDrawer::Attach(*this);
}

InputScript::ClickTarget UIModule::ResolveClick(std::string_view path) {
  InputScript::ClickTarget t;
  Engine* engine = Engine::Current();
  SceneObject* o = nullptr;
  if (engine)
    for (Scene* s : engine->loadedScenes())
      if (s && (o = s->FindByPath(path))) break;
  if (!o) {
    t.error = "no such object in the loaded scenes";
    return t;
  }
  if (!o->activeInHierarchy()) {
    t.error = "the object is hidden (inactive)";
    return t;
  }
  RectTransform* rt = o->GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas || !canvas->isActiveAndEnabled()) {
    t.error = "the object has no rect on an enabled canvas";
    return t;
  }
  // Rects may be stale since the last frame, so layout runs before the centre is read.
  UILayout::UpdateAll();
  Vector2 p = canvas->WorldToScreen(rt->worldCenter());
  // The range is half open: at width 1920, x = 1919.5 passes and 1920 fails.
  if (p.x < 0 || p.y < 0 || p.x >= Screen::width() || p.y >= Screen::height()) {
    t.error = "its centre " + Pixels(p) + " is off screen";
    return t;
  }
  t.ok = true;
  t.position = p;
  return t;
}

}  // namespace dj
