// MaterialAnimationBindings: lets animation clips drive the material of any renderer
// (MeshRenderer, particles, trails, decals...). Properties are "material.<name>" for the
// standard floats (_GlowPower, _Glossiness, _Metallic, _ClearCoat, _BumpScale,
// _DetailScale) and "material.<name>.r|g|b|a" for the standard colours (_Color,
// _BaseColor, _EmissionColor, _GlowColor). They write the renderer's own instance copy
// (Renderer::material()), so the shared asset and other renderers are left alone.
#pragma once

namespace dj {

struct MaterialAnimationBindings {
  /// Registers the bindings on Renderer (idempotent; runs at static initialisation).
  /// Values are not clamped: emission is HDR. A renderer without a material ignores them.
  static void Register();
};

}  // namespace dj
