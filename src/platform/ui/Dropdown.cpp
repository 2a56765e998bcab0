// Dropdowns and their option lists.
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Keeps a list of options with one chosen index, and builds the pop-up from ordinary scene objects
// each time it opens. Show creates a blocker and a list under the root canvas; clicking an item
// runs SetValue, which updates the caption and raises the event, then Hide, which removes both
// objects. The list_ reference doubles as the open state, so it must be cleared whenever the list
// goes away.
DJ_REGISTER_RECORD(DropdownOption) {
  t.Field("text", &DropdownOption::text);
  t.Field("image", &DropdownOption::image);
}

DJ_REGISTER(Dropdown) {
  t.Field("options", &Dropdown::options);
  t.Field("value", &Dropdown::value);
  t.Field("captionText", &Dropdown::captionText);
  t.Field("captionImage", &Dropdown::captionImage);
  t.Field("onValueChanged", &Dropdown::onValueChanged);
  t.Field("itemHeight", &Dropdown::itemHeight);
  t.Field("listColor", &Dropdown::listColor);
  t.Field("itemColor", &Dropdown::itemColor);
  t.Field("selectedItemColor", &Dropdown::selectedItemColor);
  t.Field("itemTextColor", &Dropdown::itemTextColor);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Assigned directly rather than through Set, so clearing does not raise onValueChanged.
  value = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // Clamping comes before the comparison: with three options, asking for 7 means 2, and nothing is
  // raised if 2 is already chosen.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value) return;
  value = v;
  // The value and caption are updated before the event, so listeners see the new state.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value, this, "onValueChanged");
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
  // An index outside the options yields null, which blanks the caption and switches its image off.
  const DropdownOption* o =
      value >= 0 && value < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value)] : nullptr;
  if (Text* t = captionText.get()) {
    const std::string& want = o ? o->text : std::string();
    if (t->text != want) t->text = want;
  }
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image.get() : nullptr;
    i->SetEnabled(o && o->image);
  }
}

bool Dropdown::IsExpanded() const { return list_.get() != nullptr; }
SceneObject* Dropdown::list() const { return list_.get(); }

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

void Dropdown::OnDisable() {
  // The list hangs under the root canvas, not under this object, so disabling the dropdown would
  // leave it on screen without this call.
  Close(false);
  Selectable::OnDisable();
}

void Dropdown::Hide() { Close(true); }

void Dropdown::Close(bool now) {
  // Loops over pointers so that the members themselves are cleared, not copies.
  for (Ref<SceneObject>* r : {&list_, &blocker_})
    if (SceneObject* o = r->get()) {
      if (now) o->SetActive(false);  // out of the event system at once
      if (Engine* e = Engine::Current()) e->Destroy(o);
      *r = nullptr;
    }
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty()) return;
  RectTransform* self = GetComponent<RectTransform>();
  Canvas* c = self ? self->canvas() : nullptr;
  if (!c) return;
  Canvas* root = c->rootCanvas();
  Transform& rootT = root->transform();
  RectTransform* rootRt = root->GetComponent<RectTransform>();
  if (!rootRt) return;
  // The listeners hold this reference and test it before use, since the dropdown may be gone when
  // they run.
  Ref<Dropdown> me(this);

  // The blocker: a clear full-canvas button under the list that closes it.
  SceneObject* blocker = SceneObject::Create("Blocker", &rootT);
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetAnchors({0, 0}, {1, 1});
  brt->SetSizeDelta({0, 0});
  brt->SetAnchoredPosition({0, 0});
  blocker->AddComponent<Image>()->color = Color::clear();
  blocker->AddComponent<Button>()->onClick.AddListener([me] {
    if (Dropdown* d = me.get()) d->Hide();
  });

  // The list, below the dropdown (above it when there is no room below), in root units.
  Vector3 corners[4];
  self->GetWorldCorners(corners);
  // Root space accounts for any scale or rotation between the dropdown and the root canvas.
  Vector3 bl = rootT.InverseTransformPoint(corners[0]);
  Vector3 tl = rootT.InverseTransformPoint(corners[1]);
  Vector3 br = rootT.InverseTransformPoint(corners[3]);
  float width = (br - bl).magnitude();
  float h = itemHeight > 0 ? itemHeight : (tl - bl).magnitude();
  float height = h * static_cast<float>(options.size());
  Rect rr = rootRt->rect();
  // With the bottom edge at -200, five rows of 30 and the root's lower edge at -300, the list
  // would reach -350, so it opens above.
  bool below = bl.y - height >= rr.yMin();
  SceneObject* list = SceneObject::Create("Dropdown List", &rootT);
  auto* lrt = list->AddComponent<RectTransform>();
  lrt->SetAnchors({0, 0}, {0, 0});
  // The pivot is the corner that touches the dropdown: top left to hang down from it, bottom left
  // to grow upwards.
  lrt->SetPivot(below ? Vector2{0, 1} : Vector2{0, 0});
  lrt->SetSizeDelta({width, height});
  Vector3 at = below ? bl : tl;
  // The anchor is the root's lower left corner, while these points are measured from its pivot.
  // With xMin at -400, a point at x = -100 becomes 300.
  lrt->SetAnchoredPosition({at.x - rr.xMin(), at.y - rr.yMin()});
  list->AddComponent<Image>()->color = listColor;

  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* item = SceneObject::Create("Item " + std::to_string(i) + ": " + options[i].text, &list->transform());
    auto* irt = item->AddComponent<RectTransform>();
    // Rows stack downwards: at a height of 30, item 2 spans 60 to 90 below the top. The calls
    // after this stretch it to full width and keep its vertical placement.
    irt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, h * static_cast<float>(i), h);
    irt->SetAnchors({0, irt->anchorMin.y}, {1, irt->anchorMax.y});
    irt->SetSizeDelta({0, irt->sizeDelta.y});
    irt->SetAnchoredPosition({0, irt->anchoredPosition.y});
    item->AddComponent<Image>()->color = static_cast<int>(i) == value ? selectedItemColor : itemColor;
    int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick.AddListener([me, index] {
      if (Dropdown* d = me.get()) {
        // Choosing the current item changes nothing here, but the list still closes.
        d->SetValue(index);
        d->Hide();
      }
    });
    SceneObject* label = SceneObject::Create("Item Label", &item->transform());
    auto* trt = label->AddComponent<RectTransform>();
    trt->SetAnchors({0, 0}, {1, 1});
    trt->SetSizeDelta({-20, 0});
    trt->SetAnchoredPosition({0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = options[i].text;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = itemTextColor;
    // Keeps the label from taking the pointer, so the item's own image and button receive it.
    text->raycastTarget = false;
    if (Text* cap = captionText.get()) {
      text->fontSize = cap->fontSize;
      text->font = cap->font;
    }
  }
  // Stored last, so IsExpanded turns true only once the list is complete.
  blocker_ = blocker;
  list_ = list;
}

}  // namespace dj
