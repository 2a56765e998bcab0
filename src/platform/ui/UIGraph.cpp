// The draw list of the UI and hit testing over it.
#include "platform/ui/UIGraph.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace dj {

namespace {

// Flattens the canvas hierarchy into a list in drawing order and finds the topmost element under a
// point. Collect sorts the root canvases and Visit walks each one depth first, passing down this
// record of inherited group and mask settings. It is passed by value, so what one object changes
// reaches its descendants but not its siblings. Raycast reads the finished list from the back, so
// the order of the list decides both drawing and hits.
struct State {
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not overlap give an empty result, not a negative size: x ranges 0 to 10 and 20
  // to 30 yield x0 = 20, and x1 is raised from 10 to 20.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect Bounds(const Vector2 q[4]) { return Rect::Enclosing(q, 4); }

void ScreenQuad(RectTransform& rt, Canvas& root, Vector2 out[4]) {
  Vector3 w[4];
  rt.GetWorldCorners(w);
  for (int i = 0; i < 4; ++i) out[i] = root.WorldToScreen(w[i]);
}

void Visit(SceneObject& o, Canvas& root, State state, std::vector<UIElement>& out) {
  if (!o.activeInHierarchy()) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  // Groups are applied in a pass of their own, so a graphic is affected by a group on the same
  // object whatever the component order.
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (c->GetType().IsA(CanvasGroup::StaticType())) {
      auto* g = static_cast<CanvasGroup*>(c.get());
      // Drops what was inherited, before this group's own settings are applied below.
      if (g->ignoreParentGroups) state.alpha = 1, state.interactable = true, state.blocks = true;
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocks = state.blocks && g->blocksRaycasts;
    }
  }
  for (const auto& c : o.components()) {
    if (!c->enabled() || !rt) continue;
    if (c->GetType().IsA(Graphic::StaticType())) {
      auto* g = static_cast<Graphic*>(c.get());
      UIElement e;
      e.graphic = g;
      e.canvas = &root;
      ScreenQuad(*rt, root, e.screen);
      e.color = g->drawColor();
      e.color.a *= state.alpha;
      e.blocksRaycasts = state.blocks;
      e.interactable = state.interactable;
      e.clipped = state.clipped;
      e.clip = state.clip;
      float w = rt->rect().width;
      float sw = Vector2::Distance(e.screen[0], e.screen[3]);
      // Screen pixels per canvas unit, measured along the edge between corners 0 and 3: a rect 200
      // wide that covers 300 pixels gives 1.5. A rect without width falls back to the canvas
      // scale.
      e.pixelsPerUnit = w > 0 ? sw / w : root.scaleFactor;
      out.push_back(e);
    }
  }
  // A mask clips what its children draw (and where they can be hit).
  if (rt)
    for (const auto& c : o.components())
      if (c->enabled() && c->GetType().IsA(RectMask2D::StaticType())) {
        Vector2 q[4];
        ScreenQuad(*rt, root, q);
        Rect r = Bounds(q);
        // Nested masks narrow the clip. This runs after the object's own graphics were added, so a
        // mask does not clip those.
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
      }
  const auto& children = o.transform().children();
  // Children come after their parent in the list, and later siblings after earlier ones, so they
  // are drawn on top.
  for (size_t i = 0; i < children.size(); ++i) Visit(*children[i]->gameObject(), root, state, out);
}

int ModeRank(Canvas* c) { return c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? 1 : 0; }

}  // namespace

void UIGraph::Collect(std::vector<UIElement>& out) {
  out.clear();
  RectTransform::Walk walk;  // the walk below calls no game code and changes no rect
  // Kept between frames (main thread only; the walk below calls no game code), so a
  // steady frame allocates nothing.
  static std::vector<Canvas*> roots;
  roots.clear();
  for (Canvas* c : Canvas::allCanvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  // The enable serial breaks every tie, so a plain sort (which needs no buffer) gives the
  // order a stable one would.
  std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    // Overlay canvases sort last whatever their sortingOrder, which puts them above the others.
    if (ModeRank(a) != ModeRank(b)) return ModeRank(a) < ModeRank(b);
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial() < b->enableSerial();
  });
  for (Canvas* c : roots) {
    // Groups above the canvas object still count.
    State s;
    if (Transform* p = c->transform().parent()) {
      // Starts at the parent because Visit applies the groups on the canvas object itself;
      // including them here would multiply their alpha twice.
      CanvasGroup::State g = CanvasGroup::Combined(p->gameObject());
      s.alpha = g.alpha;
      s.interactable = g.interactable;
      s.blocks = g.blocksRaycasts;
    }
    Visit(*c->gameObject(), *c, s, out);
  }
}

bool UIGraph::QuadContains(const Vector2 q[4], Vector2 p) {
  bool anyPos = false, anyNeg = false;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = q[i], b = q[(i + 1) % 4];
    // The sign tells on which side of the edge the point lies. A point inside a convex quad is on
    // the same side of all four edges, whichever way the corners wind; zero, on an edge, counts as
    // inside.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) anyPos = true;
    if (cross < 0) anyNeg = true;
  }
  return !(anyPos && anyNeg);
}

SceneObject* UIGraph::Raycast(const std::vector<UIElement>& elements, Vector2 p) {
  for (size_t i = elements.size(); i-- > 0;) {
    const UIElement& e = elements[i];
    // `interactable` is not tested, so an element in a non-interactable group still takes the hit
    // and covers what lies beneath.
    if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    Rect b = Bounds(e.screen);
    // For a quad collapsed to a point every cross product is zero, and QuadContains would accept
    // any position.
    if (b.width <= 0 || b.height <= 0) continue;
    if (QuadContains(e.screen, p)) return e.graphic->gameObject();
  }
  return nullptr;
}

}  // namespace dj
