// GlShaders: forward lighting (up to 8 lights, per-pixel or per-vertex, Blinn-Phong
// specular with a clear coat and a sky reflection), the sun's shadow map, fog, normal and
// detail maps, tone mapping, the sky dome and its sprites, the post passes (bloom, FXAA)
// and the 2D overlay.
//
// Colour: every input is sRGB as authored; shaders light in linear space using gamma 2
// (c² in, sqrt out: exact enough for stylised colour and far cheaper than pow() on a
// software rasteriser). Material and light colours are linearised on the CPU.
#include "platform/render/gl/GlShaders.h"

namespace dj::gl {

// Lights: [0, DJ_PIXEL_LIGHTS) are shaded per pixel, the rest up to uLightCount per
// vertex. Counts and features are compile-time defines (one program per combination,
// built on first use): llvmpipe runs both sides of every branch, so the shaders carry no
// branches. One formula covers every light type:
//   position (xyz, 1) for point and spot, (-direction, 0) for directional;
//   params: 1/range² (0: no falloff), spot cos outer (-2: no cone), 1/(cos inner - outer).
// Falloff (1 - d²/r²)² and a squared linear cone edge need no divisions or powers.
// uSpecExp: specular exponent and its normalisation, clear-coat exponent and normalisation.
#define DJ_GLSL_LIGHT_COMMON                                                                  \
  "uniform int uLightCount;\n"                                                                \
  "uniform vec4 uLightPos[8];\n"                                                              \
  "uniform vec4 uLightDir[8];\n"    /* xyz direction the light shines */                      \
  "uniform vec4 uLightColor[8];\n"                                                            \
  "uniform vec4 uLightParams[8];\n"                                                           \
  "void AddLight(int i, vec3 P, vec3 N, vec3 V, vec4 e, float shadow,\n"                      \
  "              inout vec3 diff, inout vec3 spec, inout vec3 coat) {\n"                      \
  "  vec4 lp = uLightPos[i];\n"                                                               \
  "  vec4 par = uLightParams[i];\n"                                                           \
  "  vec3 d = lp.xyz - P * lp.w;\n"                                                           \
  "  float d2 = dot(d, d);\n"                                                                 \
  "  vec3 L = d * inversesqrt(max(d2, 1e-8));\n"                                              \
  "  float att = clamp(1.0 - d2 * par.x, 0.0, 1.0);\n"                                        \
  "  float s = clamp((dot(-L, uLightDir[i].xyz) - par.y) * par.z, 0.0, 1.0);\n"               \
  "  att *= att * s * s * shadow;\n"                                                          \
  "  vec3 c = uLightColor[i].rgb * (max(dot(N, L), 0.0) * att);\n"                            \
  "  diff += c;\n"                                                                            \
  "#if DJ_SPECULAR\n"                                                                         \
  "  float lnh = log2(max(dot(N, normalize(L + V)), 1e-6));\n"  /* one log2 for both lobes */ \
  "  spec += c * (exp2(lnh * e.x) * e.y);\n"                                                  \
  "#if DJ_COAT\n"                                                                             \
  "  coat += c * (exp2(lnh * e.z) * e.w);\n"                                                  \
  "#endif\n"                                                                                  \
  "#endif\n"                                                                                  \
  "}\n"

// Fog per pixel (a ground plane may be a few huge triangles: per-vertex fog would fog it
// all), its mode a compile-time define DJ_FOG (0 off, 1 linear, 2 exponential, 3 exponential
// squared). The exponential curves use 1/(1 + x + x²/2) for exp(-x): within 0.1 of it
// everywhere, and a reciprocal costs a software rasteriser a fraction of an exp.
// uFogParams = density, density², linear start, 1/(end - start).
// FogFactorZ gives the same from the view depth of the pixel alone: its view ray's
// slopes (x/z, y/z) are linear in the window position (uFogRay: scale xy, offset zw), so
// distance² = z² (1 + slope²) is exact and the depth is one interpolated float.
#define DJ_GLSL_FOG                                                            \
  "uniform vec4 uFogColor;\n"                                                  \
  "uniform vec4 uFogParams;\n"                                                 \
  "uniform vec4 uFogRay;\n"                                                    \
  "uniform vec3 uCameraPos;\n"                                                 \
  "float FogFactorD2(float d2) {\n"                                            \
  "#if DJ_FOG == 0\n"                                                          \
  "  return 1.0;\n"                                                            \
  "#else\n"                                                                    \
  "#if DJ_FOG == 1\n"                                                          \
  "  return clamp(1.0 - (sqrt(d2) - uFogParams.z) * uFogParams.w, 0.0, 1.0);\n"\
  "#else\n"                                                                    \
  "#if DJ_FOG == 3\n"                                                          \
  "  float x = uFogParams.y * d2;\n"                                           \
  "#else\n"                                                                    \
  "  float x = uFogParams.x * sqrt(d2);\n"                                     \
  "#endif\n"                                                                   \
  "  return 1.0 / (1.0 + x + 0.5 * x * x);\n"                                  \
  "#endif\n"                                                                   \
  "#endif\n"                                                                   \
  "}\n"                                                                        \
  "float FogFactor(vec3 P) {\n"                                                \
  "  vec3 v = P - uCameraPos;\n"                                               \
  "  return FogFactorD2(dot(v, v));\n"                                         \
  "}\n"                                                                        \
  "float FogFactorZ(float z) {\n"                                              \
  "  vec2 r = gl_FragCoord.xy * uFogRay.xy + uFogRay.zw;\n"                    \
  "  return FogFactorD2(z * z * (1.0 + dot(r, r)));\n"                         \
  "}\n"

// What shiny surfaces reflect: the sky gradient, darker below the horizon.
#define DJ_GLSL_ENV                                                                                           \
  "uniform vec4 uSkyZenith;\n"                                                                                \
  "uniform vec4 uSkyHorizon;\n"                                                                               \
  "vec3 Env(vec3 R) {\n"                                                                                      \
  "  return mix(uSkyHorizon.rgb, uSkyZenith.rgb, clamp(R.y, 0.0, 1.0)) * (0.5 + 0.5 * clamp(R.y * 4.0 + 1.0, 0.0, 1.0));\n" \
  "}\n"

// Linear light to the screen: linear up to 0.6, then a soft shoulder that reaches white
// only at infinity (highlights roll off instead of clipping), then gamma 2.
#define DJ_GLSL_TONEMAP                                                        \
  "vec3 ToScreen(vec3 c) {\n"                                                  \
  "  vec3 t = max(c - 0.6, 0.0);\n"                                            \
  "  return sqrt(min(c, 0.6) + t / (1.0 + t * 2.5));\n"                        \
  "}\n"

// Per-vertex lighting of a dielectric (DJ_FOLD): the vertex colour, ambient and lights
// arrive as one product, so the pixel reads fewer interpolated values.
#define DJ_GLSL_FOLD "#define DJ_FOLD (DJ_PIXEL_LIGHTS == 0 && !DJ_METAL)\n"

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
    "uniform vec4 uDetailST;\n"
    "uniform mat4 uShadowVP;\n"
    "uniform vec4 uSpecExpV;\n"  // per-vertex lobes: broader (a vertex cannot hold a sharp highlight)
    "uniform vec4 uSpec;\n"      // glossiness, metallic, clear coat, bump scale
    "uniform vec3 uCameraPos;\n"
    "uniform vec4 uAmbient;\n"
    "uniform vec4 uViewZ;\n"    // the view matrix's depth row
    DJ_GLSL_LIGHT_COMMON
    DJ_GLSL_ENV
    DJ_GLSL_FOLD
    "out vec3 vWorldPos;\n"
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "out vec2 vUv2;\n"
    "out float vViewZ;\n"
    "out vec4 vVertexLight;\n"  // rgb light (with DJ_FOLD: ambient and vertex colour in, a its alpha)
    "out vec3 vVertexSpec;\n"
    "out vec3 vVertexCoat;\n"
    "out float vFresnel;\n"
    "out vec4 vShadowPos;\n"
    "void main() {\n"
    "  vec4 wp = uModel * vec4(aPos, 1.0);\n"
    "  vWorldPos = wp.xyz;\n"
    "  vNormal = normalize(uNormalMat * aNormal);\n"
    "  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "  vUv2 = aUv * uDetailST.xy + uDetailST.zw;\n"
    "  vec3 V = normalize(uCameraPos - wp.xyz);\n"
    "  vec3 diff = vec3(0.0), spec = vec3(0.0), coat = vec3(0.0);\n"
    "  for (int i = DJ_PIXEL_LIGHTS; i < uLightCount; ++i) AddLight(i, wp.xyz, vNormal, V, uSpecExpV, 1.0, diff, spec, coat);\n"
    "  vViewZ = dot(uViewZ, wp);\n"
    "#if DJ_FOLD\n"
    "  vVertexLight = vec4(vColor.rgb * (uAmbient.rgb + diff), vColor.a);\n"
    "#else\n"
    "  vVertexLight = vec4(diff, 1.0);\n"
    "#endif\n"
    "  vVertexSpec = spec;\n"
    "  vVertexCoat = coat;\n"
    "  vFresnel = 0.0;\n"
    // Without pixel lights the whole specular side is per vertex: the pixel adds only colour.
    "#if DJ_PIXEL_LIGHTS == 0 && DJ_SPECULAR\n"
    "  float f = 1.0 - clamp(dot(vNormal, V), 0.0, 1.0);\n"
    "  f = f * f * f * f * f;\n"
    "  vec3 env = Env(reflect(-V, vNormal));\n"
    "  vVertexSpec = spec + env * (uSpec.x * uSpec.x);\n"
    "#if DJ_COAT\n"
    "  vVertexCoat = uSpec.z * (0.04 + 0.96 * f) * (coat + env);\n"
    "#else\n"
    "  vVertexCoat = vec3(0.0);\n"
    "#endif\n"
    "  vFresnel = f * uSpec.x;\n"
    "#if !DJ_METAL\n"  // a dielectric's highlight is not tinted: the vertex adds it all
    "  vVertexCoat += vVertexSpec * (0.04 + 0.96 * vFresnel);\n"
    "#endif\n"
    "#endif\n"
    "  vShadowPos = uShadowVP * wp;\n"
    "  gl_Position = uViewProj * wp;\n"
    "}\n";

const char* const kLitFragment =
    "#version 330 core\n"
    "in vec3 vWorldPos;\n"
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "in vec2 vUv2;\n"
    "in float vViewZ;\n"
    "in vec4 vVertexLight;\n"
    "in vec3 vVertexSpec;\n"
    "in vec3 vVertexCoat;\n"
    "in float vFresnel;\n"
    "in vec4 vShadowPos;\n"
    "uniform vec4 uColor;\n"
    "uniform vec4 uEmission;\n"   // rgb linear (HDR), a: what the bloom pass takes (0..1)
    "uniform vec4 uAmbient;\n"
    "uniform vec4 uSpec;\n"       // glossiness, metallic, clear coat, bump scale
    "uniform vec4 uSpecExp;\n"
    DJ_GLSL_ENV
    DJ_GLSL_FOLD
    "uniform float uExposure;\n"
    "uniform float uBloomOut;\n"  // 1: alpha carries the bloom mask instead of coverage
    "uniform sampler2D uMainTex;\n"
    "uniform sampler2D uDetailTex;\n"
    "uniform sampler2D uBumpMap;\n"
    "#if DJ_SHADOW >= 2\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "#else\n"
    "uniform sampler2D uShadowMap;\n"  // hard shadows compare by hand: a plain fetch is cheaper
    "#endif\n"
    "uniform int uShadowSlot;\n"  // index of the sun in this draw's lights, -1 none
    "uniform float uShadowTexel;\n"
    DJ_GLSL_LIGHT_COMMON
    DJ_GLSL_TONEMAP
    DJ_GLSL_FOG
    "out vec4 fragColor;\n"
    // DJ_SHADOW: 0 none, 1 one tap (nearest texel), 2 one filtered tap (2x2 texels compared
    // and blended), 3 four filtered taps. Outside the map the border reads lit.
    "float Shadow() {\n"
    "#if DJ_SHADOW == 0\n"
    "  return 1.0;\n"
    "#else\n"
    "  vec3 p = vShadowPos.xyz * 0.5 + 0.5;\n"  // orthographic: w is 1
    "  p.z -= 0.0015;\n"
    "#if DJ_SHADOW == 1\n"
    "  return step(p.z, texture(uShadowMap, p.xy).r);\n"
    "#elif DJ_SHADOW == 2\n"
    "  return texture(uShadowMap, p);\n"
    "#else\n"
    "  float s = texture(uShadowMap, p + vec3(-0.5, -0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(0.5, -0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(-0.5, 0.5, 0.0) * uShadowTexel);\n"
    "  s += texture(uShadowMap, p + vec3(0.5, 0.5, 0.0) * uShadowTexel);\n"
    "  return s * 0.25;\n"
    "#endif\n"
    "#endif\n"
    "}\n"
    // Tangent frame from screen derivatives: no tangents needed in the mesh.
    "#if DJ_NORMALMAP\n"
    "vec3 Perturb(vec3 N) {\n"
    "  vec3 dp1 = dFdx(vWorldPos), dp2 = dFdy(vWorldPos);\n"
    "  vec2 du1 = dFdx(vUv), du2 = dFdy(vUv);\n"
    "  vec3 p2 = cross(dp2, N), p1 = cross(N, dp1);\n"
    "  vec3 T = p2 * du1.x + p1 * du2.x;\n"
    "  vec3 B = p2 * du1.y + p1 * du2.y;\n"
    "  float k = inversesqrt(max(max(dot(T, T), dot(B, B)), 1e-20));\n"
    "  vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;\n"
    "  m.xy *= uSpec.w;\n"
    "  return normalize(T * (m.x * k) + B * (m.y * k) + N * m.z);\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "#if DJ_FOLD\n"
    "  vec4 base = uColor * vec4(1.0, 1.0, 1.0, vVertexLight.a);\n"
    "#else\n"
    "  vec4 base = uColor * vColor;\n"
    "#endif\n"
    "#if DJ_TEXTURED\n"
    "  vec4 t = texture(uMainTex, vUv);\n"
    "  base *= vec4(t.rgb * t.rgb, t.a);\n"
    "#endif\n"
    "#if DJ_DETAIL\n"
    "  vec3 dt = texture(uDetailTex, vUv2).rgb;\n"
    "  base.rgb *= dt * dt;\n"
    "#endif\n"
    "#if DJ_PIXEL_LIGHTS == 0\n"
    "#if DJ_FOLD\n"
    "  vec3 diff = vVertexLight.rgb;\n"
    "#else\n"
    "  vec3 diff = uAmbient.rgb + vVertexLight.rgb;\n"
    "#endif\n"
    "#if DJ_SPECULAR && DJ_METAL\n"
    "  vec3 F = mix(vec3(0.04), base.rgb, uSpec.y) * (1.0 - vFresnel) + vFresnel;\n"
    "  vec3 c = base.rgb * (1.0 - uSpec.y) * diff + F * vVertexSpec + vVertexCoat;\n"
    "#elif DJ_SPECULAR\n"
    "  vec3 c = base.rgb * diff + vVertexCoat;\n"
    "#else\n"
    "  vec3 c = base.rgb * diff;\n"
    "#endif\n"
    "#else\n"
    "  vec3 N = normalize(gl_FrontFacing ? vNormal : -vNormal);\n"
    "#if DJ_NORMALMAP\n"
    "  N = Perturb(N);\n"
    "#endif\n"
    "  vec3 V = normalize(uCameraPos - vWorldPos);\n"
    "  vec3 diff = uAmbient.rgb + vVertexLight.rgb, spec = vVertexSpec, coat = vVertexCoat;\n"
    "  float sun = Shadow();\n"
    "  for (int i = 0; i < DJ_PIXEL_LIGHTS; ++i) AddLight(i, vWorldPos, N, V, uSpecExp, i == uShadowSlot ? sun : 1.0, diff, spec, coat);\n"
    "#if DJ_SPECULAR\n"
    "  float nv = clamp(dot(N, V), 0.0, 1.0), f = 1.0 - nv;\n"
    "  f = f * f * f * f * f;\n"
    "  vec3 env = Env(reflect(-V, N));\n"
    "  vec3 F0 = mix(vec3(0.04), base.rgb, uSpec.y);\n"
    "  vec3 F = F0 + (1.0 - F0) * (f * uSpec.x);\n"
    "  vec3 c = base.rgb * (1.0 - uSpec.y) * diff + F * (spec + env * (uSpec.x * uSpec.x));\n"
    "#if DJ_COAT\n"
    "  c += uSpec.z * (0.04 + 0.96 * f) * (coat + env);\n"
    "#endif\n"
    "#else\n"
    "  vec3 c = base.rgb * diff;\n"
    "#endif\n"
    "#endif\n"
    "  c = c * uExposure + uEmission.rgb;\n"
    "#if DJ_PIXEL_LIGHTS == 0\n"
    "  float fog = FogFactorZ(vViewZ);\n"
    "#else\n"
    "  float fog = FogFactor(vWorldPos);\n"
    "#endif\n"
    "  fragColor = vec4(ToScreen(mix(uFogColor.rgb, c, fog)), mix(base.a, uEmission.a, uBloomOut));\n"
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
    "  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "  gl_Position = uViewProj * wp;\n"
    "}\n";

// Unlit surfaces show their colour as authored (no tone mapping), fogged.
const char* const kUnlitFragment =
    "#version 330 core\n"
    "in vec3 vWorldPos;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "uniform vec4 uColor;\n"
    "uniform vec4 uEmission;\n"
    "uniform float uBloomOut;\n"
    "uniform sampler2D uMainTex;\n"
    DJ_GLSL_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "#ifndef DJ_TEXTURED\n"
    "#define DJ_TEXTURED 1\n"
    "#endif\n"
    "#if DJ_TEXTURED\n"
    "  vec4 t = texture(uMainTex, vUv);\n"
    "  vec4 base = uColor * vec4(t.rgb * t.rgb, t.a) * vColor;\n"
    "#else\n"
    "  vec4 base = uColor * vColor;\n"
    "#endif\n"
    "  vec3 c = mix(uFogColor.rgb, base.rgb + uEmission.rgb, FogFactor(vWorldPos));\n"
    "  fragColor = vec4(sqrt(clamp(c, 0.0, 1.0)), mix(base.a, uEmission.a, uBloomOut));\n"
    "}\n";

const char* const kDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }\n";

const char* const kDepthFragment =
    "#version 330 core\n"
    "void main() {\n}\n";

// The sky: a dome of directions around the camera drawn after opaque geometry at the far
// plane, so only uncovered pixels pay, and they pay almost nothing: the gradient, the
// horizon band and the broad sun glow are worked out per vertex (already gamma-encoded).
const char* const kSkyVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"  // a unit direction
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uCameraPos;\n"
    "uniform float uRadius;\n"
    "uniform vec4 uSkyTop;\n"      // linear
    "uniform vec4 uSkyHorizon;\n"
    "uniform vec4 uSkyBottom;\n"
    "uniform vec4 uHorizonGlow;\n" // linear rgb, a strength
    "uniform vec4 uSunDir;\n"      // towards the sun, w: 1 with a sun
    "uniform vec4 uSunColor;\n"
    "out vec3 vColor;\n"
    "void main() {\n"
    "  vec3 d = aPos;\n"
    "  float y = d.y;\n"
    "  float up = clamp(y, 0.0, 1.0), down = clamp(-y * 6.0, 0.0, 1.0);\n"
    "  float t = 1.0 - (1.0 - up) * (1.0 - up) * (1.0 - up);\n"
    "  vec3 c = mix(uSkyHorizon.rgb, uSkyTop.rgb, t);\n"
    "  c += uHorizonGlow.rgb * (uHorizonGlow.a * exp(-up * 16.0) * (1.0 - down));\n"
    "  c = mix(c, uSkyBottom.rgb, sqrt(down));\n"
    "  float s = max(dot(d, uSunDir.xyz), 0.0) * uSunDir.w;\n"
    "  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;\n"
    "  c += uSunColor.rgb * (s4 * 0.08 + s8 * s8 * 0.35) * (1.0 - down);\n"
    "  vColor = sqrt(clamp(c, 0.0, 1.0));\n"
    "  gl_Position = uViewProj * vec4(uCameraPos + d * uRadius, 1.0);\n"
    "  gl_Position.z = gl_Position.w * 0.99999;\n"
    "}\n";

const char* const kSkyFragment =
    "#version 330 core\n"
    "in vec3 vColor;\n"
    "uniform float uAlpha;\n"  // 0 in a blooming frame: the sky adds no bloom
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(vColor, uAlpha); }\n";

// Sky sprites (sun or moon disc, clouds, stars): quads of directions textured from a
// premultiplied atlas, blended over the dome.
const char* const kSkySpriteVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uCameraPos;\n"
    "uniform float uRadius;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "  vUv = aUv;\n"
    "  vColor = aColor;\n"
    "  gl_Position = uViewProj * vec4(uCameraPos + aPos * uRadius, 1.0);\n"
    "  gl_Position.z = gl_Position.w * 0.99999;\n"
    "}\n";

const char* const kSkySpriteFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTex;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(uTex, vUv) * vColor; }\n";

// Post passes over the gamma-encoded frame. A full-screen triangle from gl_VertexID.
const char* const kPostVertex =
    "#version 330 core\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
    "  vUv = p;\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Bright pass: the frame's alpha is the bloom mask (emissive surfaces); four bilinear
// taps average a 4x4 block of the full frame into one quarter-size texel.
const char* const kBloomDownFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec2 uTexel;\n"
    "out vec4 fragColor;\n"
    "vec3 Tap(vec2 o) { vec4 c = texture(uTex, vUv + o * uTexel); return c.rgb * c.a; }\n"
    "void main() {\n"
    "  vec3 c = Tap(vec2(-1.0, -1.0)) + Tap(vec2(1.0, -1.0)) + Tap(vec2(-1.0, 1.0)) + Tap(vec2(1.0, 1.0));\n"
    "  fragColor = vec4(c * 0.25, 1.0);\n"
    "}\n";

// Separable blur: five bilinear taps covering nine texels along uDir.
const char* const kBlurFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec2 uDir;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec3 c = texture(uTex, vUv).rgb * 0.227;\n"
    "  c += (texture(uTex, vUv + uDir * 1.385).rgb + texture(uTex, vUv - uDir * 1.385).rgb) * 0.316;\n"
    "  c += (texture(uTex, vUv + uDir * 3.231).rgb + texture(uTex, vUv - uDir * 3.231).rgb) * 0.070;\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

// The frame with FXAA (DJ_FXAA 1: edge direction from four diagonal taps, two taps along
// it) plus the blurred bloom (DJ_BLOOM 1).
const char* const kCompositeFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uTex;\n"
    "uniform sampler2D uBloom;\n"
    "uniform vec2 uTexel;\n"
    "uniform float uBloomStrength;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "#if DJ_FXAA\n"
    // Corner and centre taps are whole texels (texelFetch: no filtering work), the two
    // taps along the edge are filtered.
    "  const vec3 W = vec3(0.299, 0.587, 0.114);\n"
    "  ivec2 p = ivec2(gl_FragCoord.xy), hi = textureSize(uTex, 0) - 1;\n"
    "  float nw = dot(texelFetch(uTex, clamp(p + ivec2(-1, -1), ivec2(0), hi), 0).rgb, W);\n"
    "  float ne = dot(texelFetch(uTex, clamp(p + ivec2(1, -1), ivec2(0), hi), 0).rgb, W);\n"
    "  float sw = dot(texelFetch(uTex, clamp(p + ivec2(-1, 1), ivec2(0), hi), 0).rgb, W);\n"
    "  float se = dot(texelFetch(uTex, clamp(p + ivec2(1, 1), ivec2(0), hi), 0).rgb, W);\n"
    "  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));\n"
    "  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);\n"
    "  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);\n"
    "  dir = clamp(dir * rcpMin, -4.0, 4.0) * uTexel;\n"
    "  vec3 c = 0.5 * (texture(uTex, vUv - dir * 0.1667).rgb + texture(uTex, vUv + dir * 0.1667).rgb);\n"
    "#else\n"
    "  vec3 c = texelFetch(uTex, ivec2(gl_FragCoord.xy), 0).rgb;\n"
    "#endif\n"
    "#if DJ_BLOOM\n"
    "  c += texture(uBloom, vUv).rgb * uBloomStrength;\n"
    "#endif\n"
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
