// Drawing the UI with the renderer's Canvas2D.
#include "platform/ui/draw/UIDrawer.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"

namespace dj {

namespace {

// Turns each element of the draw list into Canvas2D calls, in list order, so later elements cover
// earlier ones. Attaching registers an overlay callback that refreshes the module's list and
// passes it to DrawElements, which picks a path by graphic type. Element corners run bottom-left,
// top-left, top-right, bottom-right, while Canvas2D quads want bottom-right second, so each quad
// is reordered first. Text drawing, the caret and layout measurement share StyleOf, which keeps
// their sizes and alignment in step.
Rect Bounds(const Vector2 q[4]) { return Rect::Enclosing(q, 4); }

// Checks that the left edge is vertical and the bottom edge horizontal, within 0.01 pixel. Callers
// need this before they replace the quad by its bounding Rect, which would lose a rotation.
bool AxisAligned(const Vector2 q[4]) {
  return std::abs(q[0].x - q[1].x) < 0.01f && std::abs(q[0].y - q[3].y) < 0.01f;
}

TextStyle StyleOf(const Text& t, float pixelsPerUnit, Color color) {
  TextStyle s;
  s.size = std::max(1.0f, t.fontSize * pixelsPerUnit);
  s.color = color;
  // The alignment value counts row by row, three columns to a row: 5 gives column 5 % 3 = 2 and
  // row 5 / 3 = 1. Reordering either enum breaks this.
  int a = static_cast<int>(t.alignment);
  s.horizontal = static_cast<TextStyle::HAlign>(a % 3);
  s.vertical = static_cast<TextStyle::VAlign>(a / 3);
  s.wrap = t.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
  s.lineSpacing = t.lineSpacing;
  return s;
}

void DrawImage(const UIElement& e, const Image& img, Canvas2D& c) {
  // Canvas2D corner order: bottom-left, bottom-right, top-right, top-left.
  Vector2 q[4] = {e.screen[0], e.screen[3], e.screen[2], e.screen[1]};
  Sprite* sprite = img.sprite.get();
  Texture* tex = sprite ? sprite->texture.get() : nullptr;
  Vector4 uv = sprite ? sprite->uvRect() : Vector4{0, 0, 1, 1};
  if (img.type == Image::Type::Sliced && sprite && tex && sprite->hasBorder() && AxisAligned(e.screen)) {
    // Border scale: 2 screen pixels per unit with a 100 pixels-per-unit sprite gives 2, with a 200
    // one gives 1.
    c.DrawSprite(*sprite, Bounds(e.screen), e.color, true, e.pixelsPerUnit * 100.0f / std::max(1.0f, sprite->pixelsPerUnit));
    return;
  }
  if (img.type == Image::Type::Filled) {
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (img.fillMethod == Image::FillMethod::Horizontal) {
      q[1] = q[0] + (q[1] - q[0]) * f;
      q[2] = q[3] + (q[2] - q[3]) * f;
      // The texture range is cut by the same fraction as the quad, so the image is revealed and
      // not squeezed. With f = 0.25, a range of 0.5 to 1 ends at 0.625.
      uv.z = uv.x + (uv.z - uv.x) * f;
    } else {
      q[3] = q[0] + (q[3] - q[0]) * f;
      q[2] = q[1] + (q[2] - q[1]) * f;
      uv.w = uv.y + (uv.w - uv.y) * f;
    }
  } else if (img.preserveAspect && sprite && sprite->rect.height > 0 && AxisAligned(e.screen)) {
    Rect b = Bounds(e.screen);
    float aspect = sprite->rect.width / sprite->rect.height;
    float w = b.width, h = b.height;
    // Shrinks the side that is too long and keeps the centre: a 200 x 100 box with aspect 1
    // becomes 100 x 100, inset by 50 on the left and right.
    if (w / std::max(h, 1e-3f) > aspect) w = h * aspect;
    else h = w / aspect;
    Rect r{b.center().x - w * 0.5f, b.center().y - h * 0.5f, w, h};
    c.DrawQuad(r, e.color, tex, uv);
    return;
  }
  c.DrawQuad(q, e.color, tex, uv);
}

void DrawCaret(const UIElement& e, const Text& t, const InputField& field, Canvas2D& c) {
  TextStyle style = StyleOf(t, e.pixelsPerUnit, e.color);
  Rect r = Bounds(e.screen);
  std::string shown = field.displayText();
  // Prefix up to the caret, in code points.
  size_t bytes = 0;
  // Steps over whole UTF-8 characters by skipping continuation bytes (10xxxxxx). With a two-byte
  // first letter, caret position 1 gives 2 bytes, so the prefix never ends inside a character.
  for (int cp = 0; bytes < shown.size() && cp < field.caretPosition(); ++cp) {
    ++bytes;
    while (bytes < shown.size() && (static_cast<unsigned char>(shown[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  float full = c.MeasureText(shown, style, 0, t.font.get()).x;
  float prefix = c.MeasureText(std::string_view(shown).substr(0, bytes), style, 0, t.font.get()).x;
  // Centred and right-aligned text starts at a place that depends on its full width. In a rect
  // from 0 to 200, centred text 80 wide starts at 60; a 30 wide prefix puts the caret at 90.
  float start = style.horizontal == TextStyle::HAlign::Left ? r.x
              : style.horizontal == TextStyle::HAlign::Center ? r.center().x - full * 0.5f
                                                              : r.xMax() - full;
  float h = style.size * 1.1f;
  float y = style.vertical == TextStyle::VAlign::Top ? r.yMax() - h
          : style.vertical == TextStyle::VAlign::Middle ? r.center().y - h * 0.5f
                                                        : r.y;
  Color caret = field.caretColor;
  caret.a *= e.color.a > 0 ? 1.0f : 0.0f;
  c.DrawQuad(Rect{start + prefix, y, std::max(1.0f, field.caretWidth * e.pixelsPerUnit), h}, caret);
}

}  // namespace

std::unique_ptr<UIDrawer> UIDrawer::Attach(UIModule& module) {
  RenderModule* r = RenderModule::Current();
  // A null result is normal: UIModule::BeginFrame tries again each frame until a renderer exists.
  if (!r) return nullptr;
  return std::unique_ptr<UIDrawer>(new UIDrawer(module, *r));
}

UIDrawer::UIDrawer(UIModule& module, RenderModule& render) : module_(module), render_(&render) {
  // The list is refreshed here so that changes made after BeginFrame are still drawn. The callback
  // holds this, so the destructor has to unregister it.
  overlayId_ = render.AddOverlayDrawer([this](Canvas2D& c) { DrawElements(module_.Refresh(), c); }, 100);
  Text::SetMeasurer([](const Text& t, float maxWidth) {
    // Measuring at 1 pixel per unit gives layout a size in canvas units; with no font at all the
    // size is zero.
    TextStyle s = StyleOf(t, 1, t.color);
    Font* f = t.font.get() ? t.font.get() : Font::Default();
    return f ? TextRenderer::Measure(*f, t.text, s, maxWidth) : Vector2{};
  });
}

UIDrawer::~UIDrawer() {
  // The renderer may be gone already, so its pointer is compared with the current one before it is
  // used.
  if (RenderModule::Current() == render_) render_->RemoveOverlayDrawer(overlayId_);
  Text::SetMeasurer(nullptr);
}

void UIDrawer::DrawElements(const std::vector<UIElement>& elements, Canvas2D& c) {
  for (const UIElement& e : elements) {
    if (e.color.a <= 0) continue;
    if (e.clipped) c.PushClipRect(e.clip);
    const TypeInfo& type = e.graphic->GetType();
    if (type.IsA(Image::StaticType())) {
      DrawImage(e, static_cast<const Image&>(*e.graphic), c);
    } else if (type.IsA(RawImage::StaticType())) {
      const auto& raw = static_cast<const RawImage&>(*e.graphic);
      Vector2 q[4] = {e.screen[0], e.screen[3], e.screen[2], e.screen[1]};
      Rect u = raw.uvRect;
      c.DrawQuad(q, e.color, raw.texture.get(), Vector4{u.xMin(), u.yMin(), u.xMax(), u.yMax()});
    } else if (type.IsA(Text::StaticType())) {
      const auto& t = static_cast<const Text&>(*e.graphic);
      Rect r = Bounds(e.screen);
      bool clip = t.verticalOverflow == Text::VerticalWrapMode::Truncate;
      // This clip nests inside the mask clip and is popped before the caret is drawn, so a caret
      // at the text's edge is cut by the mask only.
      if (clip) c.PushClipRect(r);
      if (!t.text.empty()) c.DrawText(t.text, r, StyleOf(t, e.pixelsPerUnit, e.color), t.font.get());
      if (clip) c.PopClipRect();
      // Other texts below the same field, such as a placeholder, get no caret. The test sits
      // outside the empty-text check, so an empty field still shows one.
      if (auto* field = t.gameObject()->GetComponentInParent<InputField>(); field && field->textComponent.get() == &t &&
                                                                           field->caretVisible())
        DrawCaret(e, t, *field, c);
    }
    if (e.clipped) c.PopClipRect();
  }
}

}  // namespace dj
