// GeneratedMaterials: the game's surface materials built on the generated textures
// (Asphalt, Grass, CarPaint, Chrome, LedPanel, ...), shared through Resources as
// "generated/materials/<Name>". A name may carry parameters, each giving its own shared
// instance: "CarPaint?color=#2F6BFF", "Neon?color=22D3EE", "Asphalt?tile=8".
//   color  sRGB hex (#RRGGBB, RRGGBB, RRGGBBAA) or "r,g,b[,a]" in 0..1; emissive
//          materials glow in the same colour
//   tile   metres per texture repeat (> 0), for meshes whose UVs are in metres
// Texture scales assume UVs in metres (the modelling kit's tiling UVs): `_MainTex` scale =
// 1 / tile. `_BumpMap` shares `_MainTex`'s scale; `_DetailTex` adds grain at `_DetailScale`
// times it. Every material also looks right with only `_Color` × `_MainTex` drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace dj {

class GeneratedMaterials {
 public:
  /// Every material name, in a fixed order.
  static const std::vector<std::string>& Names();
  /// A new material for "<Name>[?k=v&...]"; null for an unknown name. A bad parameter
  /// logs one warning naming the spec and the parameter and keeps that default.
  static std::unique_ptr<Material> Make(std::string_view spec);
  /// The shared asset "generated/materials/<spec>", made on first use; null when unknown.
  static Material* Get(std::string_view spec);
  /// Metres per texture repeat of a material's textures (its default), 0 when unknown.
  static float TileMetres(std::string_view name);
};

}  // namespace dj
