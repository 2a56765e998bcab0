// TextMesh: glyph quads in local space, rebuilt when the text or its look changes.
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Builds a label's glyph quads on demand and binds the font atlas to its material. Both bounds()
// and CameraGeometry() go through Built(), which compares the public fields and the atlas
// generation with the built copies and calls Rebuild() on a difference, so fields can be written
// directly without notifying anyone. Awake() gives the label its own material beforehand, because
// Built() writes the atlas into it.
DJ_REGISTER(TextMesh) {
  t.Field("text", &TextMesh::text);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("alignment", &TextMesh::alignment);
  t.Field("lineSpacing", &TextMesh::lineSpacing);
  t.Field("color", &TextMesh::color);
  t.Field("font", &TextMesh::font);
}

void TextMesh::Awake() {
  if (sharedMaterials.empty() || !sharedMaterial()) {
    Material m(Material::Shader::Text, Color::white());
    m.renderMode = Material::RenderMode::Transparent;
    m.doubleSided = true;
    m.SetName("Font Material");
    SetSharedMaterial(&m);
    material();  // the label's own copy (the temporary above goes away)
  } else {
    material();
  }
}

void TextMesh::Rebuild() {
  Font* f = font ? font.get() : Font::Default();
  mesh_.Clear();
  mesh_.SetName("TextMesh");
  if (!f || text.empty()) return;
  TextStyle style;
  style.size = static_cast<float>(fontSize);
  style.horizontal = alignment;
  style.wrap = false;
  style.lineSpacing = lineSpacing;
  // The empty rect serves only as an origin: the first line's top lies at y = 0 and each line
  // aligns about x = 0.
  TextLayout layout = TextRenderer::Layout(*f, text, Rect(0, 0, 0, 0), style);
  // Layout placed lines below y = 0 (top aligned); shift by the anchor.
  const int a = static_cast<int>(anchor);
  const float w = layout.size.x, h = layout.size.y;
  // Anchors are numbered row by row, so a % 3 is the column and a / 3 the row. MiddleRight is 5:
  // column 2 gives ox = -w, row 1 gives oy = h / 2. Reordering the enum would break this.
  float ox = a % 3 == 0 ? 0 : a % 3 == 1 ? -w * 0.5f : -w;
  float oy = a / 3 == 0 ? 0 : a / 3 == 1 ? h * 0.5f : h;
  // Alignment inside the block: layout aligned each line about x = 0.
  if (alignment == TextStyle::HAlign::Center) ox += w * 0.5f;
  else if (alignment == TextStyle::HAlign::Right) ox += w;
  // A characterSize of 0.1 gives 0.01 units per pixel, so a quad 48 pixels high becomes 0.48
  // units.
  const float s = characterSize * 0.1f;
  for (const PlacedGlyph& g : layout.glyphs) {
    const Rect& q = g.quad;
    int base = mesh_.vertexCount();
    float x0 = (q.x + ox) * s, x1 = (q.xMax() + ox) * s, y0 = (q.y + oy) * s, y1 = (q.yMax() + oy) * s;
    mesh_.vertices.insert(mesh_.vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh_.uv.insert(mesh_.uv.end(), {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}});
    // Emoji carry their own colours, so they take only the label's alpha.
    Color c = g.color ? Color(1, 1, 1, color.a) : color;
    mesh_.colors.insert(mesh_.colors.end(), {c, c, c, c});
    mesh_.normals.insert(mesh_.normals.end(), 4, Vector3::back());
    mesh_.triangles.insert(mesh_.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
  builtText_ = text;
  builtSize_ = fontSize;
  builtAnchor_ = a;
  builtAlign_ = static_cast<int>(alignment);
  builtChar_ = characterSize;
  builtSpacing_ = lineSpacing;
  builtColor_ = color;
  // Read after Layout(), which can itself change the generation; an earlier value would force
  // another rebuild.
  builtAtlas_ = f->atlasGeneration();
  builtFont_ = f;
}

Bounds TextMesh::bounds() const {
  Matrix4x4 m;
  // The cast lets a const query refresh the cached mesh, so the bounds match the current fields.
  if (!const_cast<TextMesh*>(this)->Built(m)) return Renderer::bounds();
  return Renderer::LocalToWorldBounds(mesh_.bounds(), m);
}

const Mesh* TextMesh::CameraGeometry(const Camera&, Matrix4x4& localToWorld, Mesh&) { return Built(localToWorld); }

const Mesh* TextMesh::Built(Matrix4x4& localToWorld) {
  Font* f = font ? font.get() : Font::Default();
  if (text != builtText_ || fontSize != builtSize_ || static_cast<int>(anchor) != builtAnchor_ ||
      static_cast<int>(alignment) != builtAlign_ || characterSize != builtChar_ || lineSpacing != builtSpacing_ ||
      !(color == builtColor_) || f != builtFont_ || (f && f->atlasGeneration() != builtAtlas_))
    Rebuild();
  // Checked on each call and not just after a rebuild, so a material assigned later also receives
  // the atlas.
  if (Material* m = sharedMaterial(); m && f && m->mainTexture() != f->atlas()) m->SetMainTexture(f->atlas());
  localToWorld = transform().localToWorldMatrix();
  return mesh_.triangles.empty() ? nullptr : &mesh_;
}

}  // namespace dj
