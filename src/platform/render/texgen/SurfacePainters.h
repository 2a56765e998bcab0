// SurfacePainters: the painters behind the generated textures. Each fills a square Surface
// of a given size from a seed: colour (sRGB, straight alpha) and, for bumpy surfaces, a
// height field or a direct tangent-space normal map. Features are placed in texture units
// with integer periods (see Noise.h), so every tiling surface repeats without a seam at any
// power-of-two size; smaller sizes only lose fine detail.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math/Color.h"

namespace dj::texgen {

struct Surface {
  int size = 0;                  ///< width = height, pixels
  std::vector<Color32> albedo;   ///< size² pixels, row 0 at the bottom
  std::vector<float> height;     ///< size² heights in 0..1, or empty
  std::vector<Color32> normal;   ///< size² encoded normals painted directly, or empty
  float bumpStrength = 1;        ///< normal tilt per unit height slope (see NormalsFromHeight)
};

using Painter = void (*)(Surface& s, uint32_t seed);

void PaintAsphalt(Surface& s, uint32_t seed);
void PaintAsphaltLane(Surface& s, uint32_t seed);
void PaintConcrete(Surface& s, uint32_t seed);
void PaintGrass(Surface& s, uint32_t seed);
void PaintDirt(Surface& s, uint32_t seed);
void PaintSand(Surface& s, uint32_t seed);
void PaintMetal(Surface& s, uint32_t seed);
void PaintCarPaint(Surface& s, uint32_t seed);
void PaintRubber(Surface& s, uint32_t seed);
void PaintGlass(Surface& s, uint32_t seed);
void PaintChrome(Surface& s, uint32_t seed);
void PaintWood(Surface& s, uint32_t seed);
void PaintLedPanel(Surface& s, uint32_t seed);
void PaintChecker(Surface& s, uint32_t seed);
void PaintPlastic(Surface& s, uint32_t seed);
void PaintRoadPaint(Surface& s, uint32_t seed);
void PaintGrain(Surface& s, uint32_t seed);

/// Tangent-space normals (x along u, y along v, z out; encoded n * 0.5 + 0.5) from a
/// wrapping height field by central differences. `strength` scales the slopes.
std::vector<Color32> NormalsFromHeight(const std::vector<float>& height, int size, float strength);

}  // namespace dj::texgen
