// GlShaders: forward lighting (up to 8 lights, per-pixel or per-vertex), the sun's
// shadow map, fog, the sky gradient and the 2D overlay.
#include "platform/render/gl/GlShaders.h"

namespace dj::gl {

// Lights: [0, DJ_PIXEL_LIGHTS) are shaded per pixel, the rest up to uLightCount per
// vertex. DJ_PIXEL_LIGHTS is a compile-time count (one program per count), so the pixel
// loop unrolls with constant uniform indices; a uniform bound costs llvmpipe several times more. Attenuation (1 - d²/r²)² and a squared linear spot edge keep llvmpipe's cost
// per light low (no divisions or powers).
#define DJ_GLSL_LIGHT_COMMON                                                                  \
  "uniform int uLightCount;\n"                                                                \
  "uniform vec4 uLightPos[8];\n"    /* xyz position, w type (0 dir, 1 point, 2 spot) */       \
  "uniform vec4 uLightDir[8];\n"    /* xyz direction the light shines */                      \
  "uniform vec4 uLightColor[8];\n"                                                            \
  "uniform vec4 uLightParams[8];\n" /* 1/range², cos outer, 1/(cos inner - cos outer), vertex */ \
  "vec3 LightAt(int i, vec3 P, vec3 N) {\n"                                                   \
  "  vec4 lp = uLightPos[i];\n"                                                               \
  "  if (lp.w < 0.5) return uLightColor[i].rgb * max(dot(N, -uLightDir[i].xyz), 0.0);\n"       \
  "  vec3 d = lp.xyz - P;\n"                                                                  \
  "  float d2 = dot(d, d);\n"                                                                 \
  "  vec3 L = d * inversesqrt(max(d2, 1e-8));\n"                                              \
  "  float att = clamp(1.0 - d2 * uLightParams[i].x, 0.0, 1.0);\n"                            \
  "  att *= att;\n"                                                                           \
  "  if (lp.w > 1.5) {\n"                                                                     \
  "    float s = clamp((dot(-L, uLightDir[i].xyz) - uLightParams[i].y) * uLightParams[i].z, 0.0, 1.0);\n" \
  "    att *= s * s;\n"                                                                       \
  "  }\n"                                                                                     \
  "  return uLightColor[i].rgb * (max(dot(N, L), 0.0) * att);\n"                              \
  "}\n"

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
    "  gl_Position = uViewProj * wp;\n"
    "}\n";

#define DJ_GLSL_FOG                                                            \
  "uniform vec4 uFogColor;\n"                                                  \
  "uniform vec4 uFogParams;\n" /* mode+1 (0 off), density, start, end */       \
  "uniform vec3 uCameraPos;\n"                                                 \
  "vec3 ApplyFog(vec3 c, vec3 P) {\n"                                          \
  "  if (uFogParams.x < 0.5) return c;\n"                                      \
  "  float d = length(P - uCameraPos);\n"                                      \
  "  float f;\n"                                                               \
  "  if (uFogParams.x < 1.5) f = clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);\n" \
  "  else if (uFogParams.x < 2.5) f = exp(-uFogParams.y * d);\n"               \
  "  else { float k = uFogParams.y * d; f = exp(-k * k); }\n"                  \
  "  return mix(uFogColor.rgb, c, f);\n"                                       \
  "}\n"

const char* const kLitFragment =
    "#version 330 core\n"
    "in vec3 vWorldPos;\n"
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "in vec3 vVertexLight;\n"
    "in vec4 vShadowPos;\n"
    "uniform vec4 uColor;\n"
    "uniform vec4 uEmission;\n"
    "uniform vec4 uAmbient;\n"
    "uniform sampler2D uMainTex;\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform int uShadowSlot;\n"  // index of the sun in this draw's lights, -1 none
    "uniform int uSoftShadows;\n"
    "uniform float uShadowTexel;\n"
    DJ_GLSL_LIGHT_COMMON
    DJ_GLSL_FOG
    "out vec4 fragColor;\n"
    "float Shadow() {\n"
    "  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;\n"
    "  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    "  float bias = 0.0015;\n"
    "  if (uSoftShadows == 0) return texture(uShadowMap, vec3(p.xy, p.z - bias));\n"  // 2x2 filtered compare
    "  float s = 0.0;\n"
    "  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));\n"
    "  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));\n"
    "  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));\n"
    "  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));\n"
    "  return s * 0.25;\n"
    "}\n"
    "void main() {\n"
    "#if DJ_TEXTURED\n"
    "  vec4 base = uColor * texture(uMainTex, vUv) * vColor;\n"
    "#else\n"
    "  vec4 base = uColor * vColor;\n"
    "#endif\n"
    "  vec3 N = normalize(gl_FrontFacing ? vNormal : -vNormal);\n"
    "  vec3 lit = uAmbient.rgb + vVertexLight;\n"
    "  for (int i = 0; i < DJ_PIXEL_LIGHTS; ++i) {\n"
    "    vec3 l = LightAt(i, vWorldPos, N);\n"
    "    if (i == uShadowSlot) l *= Shadow();\n"
    "    lit += l;\n"
    "  }\n"
    "  vec3 c = base.rgb * lit + uEmission.rgb;\n"
    "  fragColor = vec4(ApplyFog(c, vWorldPos), base.a);\n"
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
