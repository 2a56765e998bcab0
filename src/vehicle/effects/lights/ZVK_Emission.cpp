// ZVK_Emission: a lamp's lens material glowing with its light.
#include "vehicle/effects/lights/ZVK_Emission.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace dj {

// Copies a light's output into one lens material each time Emission runs. The first successful
// call picks the material out of the renderer's list, switches on the emission keyword and caches
// the handle. Later calls go straight to that handle, and when it no longer resolves the cached
// state is dropped so that the next call looks the material up again.
DJ_REGISTER_RECORD(ZVK_Emission) {
  t.Field("lightRenderer", &ZVK_Emission::lightRenderer);
  t.Field("materialIndex", &ZVK_Emission::materialIndex);
  t.Field("noTexture", &ZVK_Emission::noTexture);
  t.Field("applyAlpha", &ZVK_Emission::applyAlpha);
  t.Field("multiplier", &ZVK_Emission::multiplier);
  t.Field("emissiveColor", &ZVK_Emission::emissiveColor);
  t.Field("shaderKeywordEmissionEnable", &ZVK_Emission::shaderKeywordEmissionEnable);
  t.Field("shaderKeywordEmissionColor", &ZVK_Emission::shaderKeywordEmissionColor);
  t.State("targetColor", &ZVK_Emission::targetColor);
  t.State("initialized", &ZVK_Emission::initialized);
}

void ZVK_Emission::Emission(const Light& light) {
  if (!initialized) {
    Renderer* renderer = lightRenderer.get();
    if (!renderer) {
      // A data fault of the lamp: said once, then the lamp simply does not glow.
      if (!reported_) {
        Log::Error("ZVK", "No renderer assigned for emission! Please assign a renderer or disable emission functionality.");
        reported_ = true;
      }
      return;
    }
    std::vector<Material*> mats = renderer->materials();  // the renderer's own copies, once
    // A bad index or an empty slot returns with initialized still false, so the lookup is repeated
    // on the next call.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(mats.size()) || !mats[materialIndex]) return;
    material = mats[materialIndex];
    material->EnableKeyword(shaderKeywordEmissionEnable);
    initialized = true;
  }
  Material* mat = material.get();
  if (!mat) {
    initialized = false;
    return;
  }
  // Intensity 0.8 with multiplier 2 gives 1.6; nothing clamps it here, so channels may exceed 1.
  const float value = light.intensity * multiplier;
  if (!light.enabled() || light.intensity < 0.001f) {
    targetColor = {0, 0, 0, 0};
  } else if (noTexture) {
    targetColor = {light.color.r * value, light.color.g * value, light.color.b * value,
                   applyAlpha ? value : light.color.a};
  } else {
    targetColor = {value, value, value, applyAlpha ? value : 1.0f};
  }
  // The comparison reads the material itself, so a colour changed elsewhere is overwritten on the
  // next call.
  if (mat->GetColor(shaderKeywordEmissionColor) != targetColor) mat->SetColor(shaderKeywordEmissionColor, targetColor);
}

}  // namespace dj
