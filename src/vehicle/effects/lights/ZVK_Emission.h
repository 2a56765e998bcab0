// ZVK_Emission: drives the emission colour of one material of a lamp's renderer from a
// light's colour and intensity (the lit lens of a head or brake lamp). A plain record
// kept by ZVK_Light; the material is taken on first use and written only on change.
#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Color.h"

namespace dj {

class Light;
class Material;
class Renderer;

struct ZVK_Emission {
  DJ_RECORD(ZVK_Emission)
  Ref<Renderer> lightRenderer;
  int materialIndex = 0;
  /// Emission = light colour × intensity × multiplier; otherwise grey of that value.
  bool noTexture = false;
  /// Alpha = intensity × multiplier.
  bool applyAlpha = false;
  float multiplier = 1;
  Color emissiveColor{1, 1, 1, 1};
  std::string shaderKeywordEmissionEnable = "_EMISSION";
  std::string shaderKeywordEmissionColor = "_EmissionColor";
  Ref<Material> material;  // state: the renderer's own copy, taken on first use
  Color targetColor{0, 0, 0, 0};
  bool initialized = false;

  /// One frame of the driver for `light`. Without a renderer it logs one error (once per
  /// driver) and does nothing.
  void Emission(const Light& light);

 private:
  bool reported_ = false;
};

}  // namespace dj
