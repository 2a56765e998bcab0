// QualitySettings: the named quality levels ("Very Low" .. "Ultra"). Each level sets the
// 3D resolution scale, sun shadows, the particle budget and the per-object light count;
// SetQualityLevel applies them at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace dj {

class QualitySettings {
 public:
  struct Level {
    std::string name;
    float resolutionScale = 1;   ///< 3D frame size relative to the window, 0.25..1
    bool shadows = true;         ///< sun shadow map
    int shadowResolution = 1024; ///< shadow map edge, texels
    float shadowDistance = 60;   ///< m from the camera covered by the shadow map
    float particleBudget = 1;    ///< multiplier on every particle system's maximum
    int pixelLightCount = 2;     ///< lights per object shaded per pixel (the brightest)
    int lightCount = 8;          ///< lights per object in all (the rest per vertex), at most 8
    bool fog = true;
    bool softShadowFilter = false;  ///< soft shadows filtered (2x2 texels) instead of one nearest tap
    bool wideShadowFilter = false;  ///< and four such taps instead of one (softer, dearer)
    bool normalMaps = false;     ///< `_BumpMap` (per-pixel lighting levels only)
    bool detailTextures = false; ///< `_DetailTex`
    bool bloom = false;          ///< emissive surfaces and the sun bleed light (post pass)
    bool antiAliasing = false;   ///< FXAA over the 3D frame
    float lodDistance = 1;       ///< scales the distances at which meshes switch to coarser levels
    float cullSize = 0;          ///< things smaller on screen (fraction of its height) are not drawn
  };

  /// "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
  static std::vector<std::string> names();
  static const std::vector<Level>& levels();
  static int GetQualityLevel();
  /// Switches level; out-of-range indices are clamped (one warning). The render
  /// settings change at once; `applyExpensiveChanges` also rebuilds the shadow map
  /// now rather than at its next use (both give the same frames).
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static const Level& current();
  /// The level a software rasteriser (llvmpipe) starts at: the highest that holds 60
  /// frames per second there (see docs/render.md). "Very Low".
  static constexpr int kSoftwareRendererDefault = 0;
  /// Switches to `index` only while no level was chosen with SetQualityLevel: a starting
  /// default for the device that a saved or user choice always overrides.
  static void SetDefaultLevel(int index);
  /// True once SetQualityLevel was called (with any index).
  static bool levelChosen();
  /// Raised with the new index after a change.
  static StaticEvent<int> onChanged;
};

}  // namespace dj
