// Flare: a lens flare asset: sprites placed along the line from the light's screen
// position through the screen centre.
#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/math/Color.h"
#include "platform/render/Texture.h"

namespace dj {

class Flare : public Asset {
  DJ_TYPE(Flare, Asset)
 public:
  struct Element {
    DJ_RECORD(Element)
    Ref<Texture> texture;       ///< null: the generated glow
    float position = 0;         ///< 0 at the light, 1 at the screen centre, 2 mirrored
    float size = 0.2f;          ///< fraction of the screen height at brightness 1
    Color color{1, 1, 1, 1};
  };
  std::vector<Element> elements;

  /// One glow at the light and two rings towards the centre.
  static Flare* Default();
};

}  // namespace dj
