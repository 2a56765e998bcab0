// ArtGenerator: the game's 2D art drawn in code (no image files): stars, a lock, a coin,
// rounded buttons, gauge dials, glows and flare rings. Each generated sprite is made once
// and registered with Resources under "generated/<name>" (e.g. "generated/star").
#pragma once

#include <string_view>

#include "platform/core/math/Color.h"

namespace dj {

class Sprite;
class Texture;

struct ArtGenerator {
  /// Known names: "white", "star", "star_empty", "lock", "coin", "button", "button_round",
  /// "gauge", "needle", "glow", "ring", "circle", "arrow", "checker". Unknown: null.
  static Sprite* Get(std::string_view name);
  /// Registers every generated sprite with Resources (idempotent).
  static void RegisterAll();

  // The makers behind the names (size in pixels).
  static Texture* Star(int size, Color fill, Color outline, bool filled);
  static Texture* Lock(int size);
  static Texture* Coin(int size);
  static Texture* RoundedRect(int width, int height, int radius, Color fill, Color border, int borderWidth);
  static Texture* Gauge(int size);
  static Texture* Glow(int size);
  static Texture* Ring(int size, float thickness);
};

}  // namespace dj
