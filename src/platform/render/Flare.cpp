// Flare: lens flare element lists.
#include "platform/render/Flare.h"

#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAsset.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Nested records register under flat names.
using FlareElement = Flare::Element;

// Registers the flare's fields for reflection and builds the default flare from three untextured
// elements.
DJ_REGISTER_RECORD(FlareElement) {
  t.Field("texture", &FlareElement::texture);
  t.Field("position", &FlareElement::position);
  t.Field("size", &FlareElement::size);
  t.Field("color", &FlareElement::color);
}
DJ_REGISTER(Flare) { t.Field("elements", &Flare::elements); }

Flare* Flare::Default() {
  return BuiltinAsset<Flare>("builtin/DefaultFlare", [] {
    auto f = std::make_unique<Flare>();
    // Values follow Element's field order: texture, position, size, colour. A size of 0.35 covers
    // 378 pixels of a 1080-pixel-high screen at brightness 1; position 1.3 lies past the screen
    // centre.
    f->elements = {{nullptr, 0, 0.35f, {1, 1, 1, 0.9f}}, {nullptr, 0.6f, 0.08f, {0.6f, 0.8f, 1, 0.35f}},
                   {nullptr, 1.3f, 0.14f, {1, 0.7f, 0.4f, 0.25f}}};
    f->SetName("DefaultFlare");
    return f;
  });
}

}  // namespace dj
