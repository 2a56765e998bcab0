// RenderTexture: a camera target; pixels read back through the render module; size
// fields that apply as a file is read.
#include "platform/render/RenderTexture.h"

#include <string>

#include "platform/core/Reflect.h"
#include "platform/render/RenderModule.h"

namespace dj {

// Makes a file's size numbers act as setters: a FileField holds only its owner and kind, so Value
// reads from the texture itself, and Read and Copy both go through Apply, which checks the number
// before calling SetSize or SetDepthBits.
template <> struct FieldTraits<RenderTexture::FileField> {
  using Kind = RenderTexture::FileField::Kind;
  static const char* TypeName() { return "integer"; }
  static int Value(const RenderTexture::FileField& f) {
    const RenderTexture& rt = *f.owner;
    return f.kind == Kind::Width ? rt.width() : f.kind == Kind::Height ? rt.height() : rt.depthBits();
  }
  // A bad value returns false and leaves the texture as it was; c may be null, as it is from Copy,
  // and then nothing is reported.
  static bool Apply(const RenderTexture::FileField& f, int v, ReadContext* c) {
    RenderTexture& rt = *f.owner;
    if (f.kind == Kind::Depth) {
      if (v != 0 && v != 16 && v != 24 && v != 32) {
        if (c) c->ReportError("depth must be 0, 16, 24 or 32 bits, got " + std::to_string(v) + "; keeping " + std::to_string(rt.depthBits()));
        return false;
      }
      rt.SetDepthBits(v);
      return true;
    }
    if (v < 1 || v > RenderTexture::kMaxSize) {
      if (c)
        c->ReportError("size must be 1.." + std::to_string(RenderTexture::kMaxSize) + " pixels, got " + std::to_string(v) +
                       "; keeping " + std::to_string(Value(f)));
      return false;
    }
    // Each field changes one side and keeps the other, so a 256×256 texture that reads width 320
    // and then height 180 passes through 320×256.
    if (f.kind == Kind::Width) rt.SetSize(v, rt.height());
    else rt.SetSize(rt.width(), v);
    return true;
  }
  // Only the number crosses over; d keeps its own owner pointer, so the copy resizes its own
  // texture and not the source's.
  static void Copy(RenderTexture::FileField& d, const RenderTexture::FileField& s, CopyContext&) { Apply(d, Value(s), nullptr); }
  static bool Read(RenderTexture::FileField& d, const Json& j, ReadContext& c) {
    int v = 0;
    if (!FieldTraits<int>::Read(v, j, c)) return false;
    return Apply(d, v, &c);
  }
  static void Write(const RenderTexture::FileField& s, Json& j, WriteContext&) { j = Value(s); }
};

void RenderTexture::RegisterFields(TypeBuilder<RenderTexture>& t) {
  t.Field("width", &RenderTexture::widthField_);
  t.Field("height", &RenderTexture::heightField_);
  t.Field("depth", &RenderTexture::depthField_);
}

DJ_REGISTER(RenderTexture) { RenderTexture::RegisterFields(t); }

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
  Resize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Resize(width, height);
}

const std::vector<Color32>& RenderTexture::ReadPixels() {
  // With no current RenderModule, the pixels already held are returned unchanged.
  if (RenderModule* m = RenderModule::Current()) m->ReadRenderTexture(*this);
  return pixels_;
}

}  // namespace dj
