// GlShaders: forward lighting (up to 8 lights, per-pixel or per-vertex), the sun's
// shadow map, fog, the sky gradient and the 2D overlay.
#include "platform/render/gl/GlShaders.h"

namespace dj::gl {

// Lights: [0, DJ_PIXEL_LIGHTS) are shaded per pixel, the rest up to uLightCount per
// vertex. Counts and features are compile-time defines (one program per combination,
// built on first use): llvmpipe runs both sides of every branch, so the shaders carry no
// branches. One formula covers every light type:
//   position (xyz, 1) for point and spot, (-direction, 0) for directional;
//   params: 1/range² (0: no falloff), spot cos outer (-2: no cone), 1/(cos inner - outer).
// Falloff (1 - d²/r²)² and a squared linear cone edge need no divisions or powers.
#define DJ_GLSL_LIGHT_COMMON                                                                  \
  "uniform int uLightCount;\n"                                                                \
  "uniform vec4 uLightPos[8];\n"                                                              \
  "uniform vec4 uLightDir[8];\n"    /* xyz direction the light shines */                      \
  "uniform vec4 uLightColor[8];\n"                                                            \
  "uniform vec4 uLightParams[8];\n"                                                           \
  "vec3 LightAt(int i, vec3 P, vec3 N) {\n"                                                   \
  "  vec4 lp = uLightPos[i];\n"                                                               \
  "  vec4 par = uLightParams[i];\n"                                                           \
  "  vec3 d = lp.xyz - P * lp.w;\n"                                                           \
  "  float d2 = dot(d, d);\n"                                                                 \
  "  vec3 L = d * inversesqrt(max(d2, 1e-8));\n"                                              \
  "  float att = clamp(1.0 - d2 * par.x, 0.0, 1.0);\n"                                        \
  "  float s = clamp((dot(-L, uLightDir[i].xyz) - par.y) * par.z, 0.0, 1.0);\n"               \
  "  att *= att * s * s;\n"                                                                   \
  "  return uLightColor[i].rgb * (max(dot(N, L), 0.0) * att);\n"                              \
  "}\n"

// Fog without branches: uFogParams = density, start, 1/(end - start), mode (0 off,
// 1 linear, 2 exponential, 3 exponential squared). Lit surfaces take the factor per vertex
// (a length and an exp per pixel are a large share of llvmpipe's shading time; fog varies
// slowly enough over a triangle), unlit ones per pixel.
#define DJ_GLSL_FOG                                                            \
  "uniform vec4 uFogColor;\n"                                                  \
  "uniform vec4 uFogParams;\n"                                                 \
  "uniform vec3 uCameraPos;\n"                                                 \
  "float FogFactor(vec3 P) {\n"                                                \
  "  float d = length(P - uCameraPos);\n"                                      \
  "  float lin = clamp(1.0 - (d - uFogParams.y) * uFogParams.z, 0.0, 1.0);\n"  \
  "  float e = uFogParams.x * d;\n"                                            \
  "  float ex = exp(-(uFogParams.w > 2.5 ? e * e : e));\n"                     \
  "  return uFogParams.w < 0.5 ? 1.0 : (uFogParams.w < 1.5 ? lin : ex);\n"     \
  "}\n"                                                                        \
  "vec3 ApplyFog(vec3 c, vec3 P) { return mix(uFogColor.rgb, c, FogFactor(P)); }\n"

const char* const kLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec2 aUv;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "uniform mat3 uNormalMat;\n"
    "uniform vec4 uMainTexST;\n"
    "uniform mat4 uShadowVP;\n"
    DJ_GLSL_LIGHT_COMMON
    DJ_GLSL_FOG
    "out float vFog;\n"
    "out vec3 vWorldPos;\n"
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "out vec3 vVertexLight;\n"
    "out vec4 vShadowPos;\n"
    "void main() {\n"
    "  vec4 wp = uModel * vec4(aPos, 1.0);\n"
    "  vWorldPos = wp.xyz;\n"
    "  vNormal = normalize(uNormalMat * aNormal);\n"
    "  vColor = aColor;\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "  vVertexLight = vec3(0.0);\n"
    "  for (int i = DJ_PIXEL_LIGHTS; i < uLightCount; ++i) vVertexLight += LightAt(i, wp.xyz, vNormal);\n"
    "  vShadowPos = uShadowVP * wp;\n"
    "  vFog = FogFactor(wp.xyz);\n"
    "  gl_Position = uViewProj * wp;\n"
    "}\n";

const char* const kLitFragment =
    "#version 330 core\n"
    "in vec3 vWorldPos;\n"
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "in vec3 vVertexLight;\n"
    "in vec4 vShadowPos;\n"
    "in float vFog;\n"
    "uniform vec4 uColor;\n"
    "uniform vec4 uEmission;\n"
    "uniform vec4 uAmbient;\n"
    "uniform sampler2D uMainTex;\n"
    "#if DJ_SHADOW == 2\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "#else\n"
    "uniform sampler2D uShadowMap;\n"  // hard shadows compare by hand: a plain fetch is cheaper
    "#endif\n"
    "uniform int uShadowSlot;\n"  // index of the sun in this draw's lights, -1 none
    "uniform float uShadowTexel;\n"
    DJ_GLSL_LIGHT_COMMON
    "uniform vec4 uFogColor;\n"
    "out vec4 fragColor;\n"
    // DJ_SHADOW: 0 none, 1 one tap (nearest texel), 2 four filtered taps. Outside the map the border reads lit.
    "float Shadow() {\n"
    "#if DJ_SHADOW == 0\n"
    "  return 1.0;\n"
    "#else\n"
    "  vec3 p = vShadowPos.xyz * 0.5 + 0.5;\n"  // orthographic: w is 1
    "  p.z -= 0.0015;\n"
    "#if DJ_SHADOW == 1\n"
    "  return step(p.z, texture(uShadowMap, p.xy).r);\n"
    "#else\n"
    "  float s = texture(uShadowMap, p + vec3(-0.5, -0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(0.5, -0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(-0.5, 0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(0.5, 0.5, 0.0) * uShadowTexel);\n"
    "  return s * 0.25;\n"
    "#endif\n"
    "#endif\n"
    "}\n"
    "void main() {\n"
    "#if DJ_TEXTURED\n"
    "  vec4 base = uColor * texture(uMainTex, vUv) * vColor;\n"
    "#else\n"
    "  vec4 base = uColor * vColor;\n"
    "#endif\n"
    "  vec3 N = normalize(gl_FrontFacing ? vNormal : -vNormal);\n"
    "  vec3 lit = uAmbient.rgb + vVertexLight;\n"
    "  float sun = Shadow();\n"
    "  for (int i = 0; i < DJ_PIXEL_LIGHTS; ++i) lit += LightAt(i, vWorldPos, N) * (i == uShadowSlot ? sun : 1.0);\n"
    "  vec3 c = base.rgb * lit + uEmission.rgb;\n"
    "  fragColor = vec4(mix(uFogColor.rgb, c, vFog), base.a);\n"
    "}\n";

const char* const kUnlitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec2 aUv;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec4 uMainTexST;\n"
    "out vec3 vWorldPos;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  vec4 wp = uModel * vec4(aPos, 1.0);\n"
    "  vWorldPos = wp.xyz;\n"
    "  vColor = aColor;\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "  gl_Position = uViewProj * wp;\n"
    "}\n";

const char* const kUnlitFragment =
    "#version 330 core\n"
    "in vec3 vWorldPos;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "uniform vec4 uColor;\n"
    "uniform vec4 uEmission;\n"
    "uniform sampler2D uMainTex;\n"
    DJ_GLSL_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "#ifndef DJ_TEXTURED\n"
    "#define DJ_TEXTURED 1\n"
    "#endif\n"
    "#if DJ_TEXTURED\n"
    "  vec4 base = uColor * texture(uMainTex, vUv) * vColor;\n"
    "#else\n"
    "  vec4 base = uColor * vColor;\n"
    "#endif\n"
    "  fragColor = vec4(ApplyFog(base.rgb + uEmission.rgb, vWorldPos), base.a);\n"
    "}\n";

const char* const kDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }\n";

const char* const kDepthFragment =
    "#version 330 core\n"
    "void main() {}\n";

// The sky is drawn after opaque geometry at the far plane, so only uncovered pixels pay
// for it; the view direction is interpolated (homogeneous, so it stays exact).
const char* const kSkyVertex =
    "#version 330 core\n"
    "uniform mat4 uInvViewProj;\n"
    "uniform vec3 uCameraPos;\n"
    "out vec3 vDir;\n"
    "void main() {\n"
    "  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;\n"
    "  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);\n"
    "  vDir = (w.xyz - uCameraPos * w.w) * sign(w.w);\n"
    "  gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

const char* const kSkyFragment =
    "#version 330 core\n"
    "in vec3 vDir;\n"
    "uniform vec4 uSkyTop;\n"
    "uniform vec4 uSkyHorizon;\n"
    "uniform vec4 uSkyBottom;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  float y = normalize(vDir).y;\n"
    // Eased blends without pow(): cheap per pixel on software rasterisers.
    "  float up = clamp(y, 0.0, 1.0), down = clamp(-y, 0.0, 1.0);\n"
    "  vec3 c = y >= 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, up * (2.0 - up))\n"
    "                    : mix(uSkyHorizon.rgb, uSkyBottom.rgb, sqrt(down));\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

const char* const kOverlayVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform vec2 uSize;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "  vUv = aUv;\n"
    "  vColor = aColor;\n"
    "  gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

const char* const kOverlayFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTex;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(uTex, vUv) * vColor; }\n";

}  // namespace dj::gl
