// ArtGenerator: the game's 2D art drawn in code (no image files): stars, a lock, a coin,
// rounded buttons, gauge dials, glows and flare rings. Each generated sprite is made on
// first use by the "generated/" Resources loader (texgen/GeneratedAssets) and shared under
// "generated/<name>" (e.g. "generated/star"; its texture "generated/star_tex"), so scene
// files can name it as "@generated/star".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/render/Texture.h"

namespace dj {

class Sprite;

struct ArtGenerator {
  /// Known names: "white", "star", "star_empty", "lock", "coin", "button", "button_round",
  /// "gauge", "needle", "glow", "ring", "circle", "arrow", "checker". Unknown: null.
  static Sprite* Get(std::string_view name);
  /// Registers every generated sprite with Resources (idempotent).
  static void RegisterAll();
  /// Every sprite name, in a fixed order.
  static const std::vector<std::string>& Names();
  /// Makes the asset for a name below "generated/": "<sprite>" gives a new Sprite over the
  /// shared texture "generated/<sprite>_tex", "<sprite>_tex" a new Texture; else null.
  static std::unique_ptr<Asset> Load(std::string_view name);

  // The makers behind the names (size in pixels; the caller owns the texture).
  static std::unique_ptr<Texture> Star(int size, Color fill, Color outline, bool filled);
  static std::unique_ptr<Texture> Lock(int size);
  static std::unique_ptr<Texture> Coin(int size);
  static std::unique_ptr<Texture> RoundedRect(int width, int height, int radius, Color fill, Color border, int borderWidth);
  static std::unique_ptr<Texture> Gauge(int size);
  static std::unique_ptr<Texture> Glow(int size);
  static std::unique_ptr<Texture> Ring(int size, float thickness);
};

}  // namespace dj
