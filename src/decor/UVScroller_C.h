// UVScroller_C: scrolls a texture of its renderer's material ("_MainTex", or a named one)
// by a fixed offset per second of scaled time since start.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace dj {

class UVScroller_C : public Component {
  DJ_TYPE(UVScroller_C, Component)
 public:
  float scrollSpeed = 1;     ///< multiplies the offsets
  float MainoffsetX = 0;     ///< texture widths per second (times scrollSpeed)
  float MainoffsetY = 0;     ///< texture heights per second (times scrollSpeed)
  bool UseCustomTex = false;
  std::string CustomTexName;  ///< texture property scrolled when UseCustomTex is set

 public:  // lifecycle
  void Update() override;
};

}  // namespace dj
