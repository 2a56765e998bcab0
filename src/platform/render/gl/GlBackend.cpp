// GlBackend: GPU resources cached per engine object (meshes, textures, render targets),
// the shadow pass, opaque and transparent passes (sub-mesh ranges), the sky dome and its
// sprites, the post passes (bloom, FXAA), the overlay and readback.
#include "platform/render/gl/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlShaders.h"

namespace dj {

namespace {

// Compiles one shader stage and returns its GL name, or 0 after logging the driver's message and
// deleting the shader. The log buffer holds 2048 bytes, so a longer message is cut short.
GLuint Compile(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Render", std::string("Shader '") + name + "' failed to compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both stages compile before either is checked, so one run logs the errors of both. On failure
// whatever was created is deleted and 0 comes back; `name` serves the log lines alone.
GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it together with the program. Doing so
  // before the link check leaves no shaders to clean up on either outcome.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("Render", std::string("Program '") + name + "' failed to link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

/// Uniform locations of one program (-1 when the program lacks it).
struct Program {
  GLuint id = 0;
  // Set by Lit. DrawItems then also sends the ambient, sky, exposure and shadow uniforms when it
  // switches to the program.
  bool lit = false;
  GLint model = -1, viewProj = -1, normalMat = -1, mainTexST = -1, shadowVP = -1, color = -1, emission = -1,
        ambient = -1, mainTex = -1, shadowMap = -1, shadowSlot = -1, shadowTexel = -1,
        lightCount = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightParams = -1, fogColor = -1,
        fogParams = -1, cameraPos = -1, invViewProj = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1,
        size = -1, tex = -1, spec = -1, specExp = -1, specExpV = -1, detailST = -1, detailTex = -1, bumpMap = -1,
        skyZenith = -1, exposure = -1, bloomOut = -1, radius = -1, horizonGlow = -1, sunDir = -1, sunColor = -1,
        texel = -1, dir = -1, bloom = -1, bloomStrength = -1, alpha = -1, fogMode = -1, fogRay = -1, viewZ = -1;
  // Locations belong to one successful link, so this runs after Link has returned a non-zero id. A
  // uniform that a variant compiled out stays at -1, and GL ignores glUniform calls on -1, so
  // callers need not test for it.
  void Resolve() {
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    model = u("uModel"), viewProj = u("uViewProj"), normalMat = u("uNormalMat"), mainTexST = u("uMainTexST");
    shadowVP = u("uShadowVP"), color = u("uColor"), emission = u("uEmission"), ambient = u("uAmbient");
    mainTex = u("uMainTex"), shadowMap = u("uShadowMap"), shadowSlot = u("uShadowSlot");
    shadowTexel = u("uShadowTexel"), lightCount = u("uLightCount");
    lightPos = u("uLightPos"), lightDir = u("uLightDir"), lightColor = u("uLightColor");
    lightParams = u("uLightParams"), fogColor = u("uFogColor"), fogParams = u("uFogParams");
    cameraPos = u("uCameraPos"), invViewProj = u("uInvViewProj"), skyTop = u("uSkyTop");
    skyHorizon = u("uSkyHorizon"), skyBottom = u("uSkyBottom"), size = u("uSize"), tex = u("uTex");
    spec = u("uSpec"), specExp = u("uSpecExp"), specExpV = u("uSpecExpV"), detailST = u("uDetailST");
    detailTex = u("uDetailTex"), bumpMap = u("uBumpMap"), skyZenith = u("uSkyZenith"), exposure = u("uExposure");
    bloomOut = u("uBloomOut"), radius = u("uRadius"), horizonGlow = u("uHorizonGlow"), sunDir = u("uSunDir");
    sunColor = u("uSunColor"), texel = u("uTexel"), dir = u("uDir"), bloom = u("uBloom");
    bloomStrength = u("uBloomStrength"), alpha = u("uAlpha"), fogMode = u("uFogMode");
    fogRay = u("uFogRay"), viewZ = u("uViewZ");
  }
};

// GPU copy of one Mesh: a buffer of consecutive attribute blocks and a buffer of indices.
// `generation` tells whether the slot still belongs to the same object, `version` whether the data
// is current, and the byte counts whether an update fits the storage already there.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t version = 0;
  GLsizei indexCount = 0;
  size_t vboBytes = 0, iboBytes = 0;
  uint32_t generation = 0;
  bool warned = false;
};

// GPU copy of one Texture. The size decides between a partial and a full upload; filter and wrap
// hold what was last set in GL, so TextureId sets the parameters only after a change or an upload.
struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  int width = 0, height = 0;
  uint32_t generation = 0;
  Texture::FilterMode filter = Texture::FilterMode::Bilinear;
  Texture::WrapMode wrap = Texture::WrapMode::Clamp;
};

// A frame buffer whose attachments are textures, so later passes can sample them. A name of 0
// means no such attachment: the shadow map has no colour and the bloom targets no depth.
struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  uint32_t generation = 0;
};

void SetColor(GLint loc, Color c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

Color Linear(Color c) { return ToLinear(c); }

/// What the bloom pass takes from a surface with this (linear) emission: 0..1.
float BloomMask(Color e) { return std::clamp((e.r + e.g + e.b) * 0.35f, 0.0f, 1.0f); }

/// Features of one lit program (each combination compiles on first use).
struct LitKey {
  int pixelLights = 0;  ///< 0..8
  bool textured = false;
  int shadow = 0;       ///< 0 none, 1 one tap, 2 four filtered taps
  bool normalMap = false, detail = false, specular = false;
  int fog = 0;          ///< 0 off, 1 linear, 2 exponential, 3 exponential squared
  bool metal = false;   ///< metallic > 0: the highlight takes the base colour
  bool coat = false;    ///< clear coat > 0: the second highlight and its sky reflection
  uint32_t Packed() const {
    // Each feature has its own bits: lights 0-3, texture 4, shadow 5-6, normal map 7, detail 8,
    // specular 9, fog 10-11, metal 12, coat 13. Three lights, a texture, shadow 2 and fog 3 pack
    // to 3 + 16 + 64 + 3072 = 3155. A value too wide for its bits would make two feature sets
    // share a program, so Lit clamps lights and shadow first.
    return static_cast<uint32_t>(pixelLights) | (textured ? 16u : 0u) | (static_cast<uint32_t>(shadow) << 5) |
           (normalMap ? 128u : 0u) | (detail ? 256u : 0u) | (specular ? 512u : 0u) | (static_cast<uint32_t>(fog) << 10) |
           (metal ? 4096u : 0u) | (coat ? 8192u : 0u);
  }
};

/// The source with the feature defines inserted after its #version line.
std::string WithDefines(const char* src, const LitKey& k) {
  // GLSL wants #version ahead of everything but comments and white space, so the defines go after
  // the first newline and the source must open with its #version line. Features that are off are
  // still defined, as 0.
  std::string s(src);
  size_t eol = s.find('\n');
  s.insert(eol + 1, "#define DJ_PIXEL_LIGHTS " + std::to_string(k.pixelLights) + "\n#define DJ_TEXTURED " +
                        (k.textured ? "1" : "0") + "\n#define DJ_SHADOW " + std::to_string(k.shadow) +
                        "\n#define DJ_NORMALMAP " + (k.normalMap ? "1" : "0") + "\n#define DJ_DETAIL " +
                        (k.detail ? "1" : "0") + "\n#define DJ_SPECULAR " + (k.specular ? "1" : "0") + "\n#define DJ_FOG " +
                        std::to_string(k.fog) + "\n#define DJ_METAL " + (k.metal ? "1" : "0") + "\n#define DJ_COAT " +
                        (k.coat ? "1" : "0") + "\n");
  return s;
}

std::string WithPostDefines(const char* src, bool fxaa, bool bloom) {
  std::string s(src);
  size_t eol = s.find('\n');
  s.insert(eol + 1, std::string("#define DJ_FXAA ") + (fxaa ? "1" : "0") + "\n#define DJ_BLOOM " + (bloom ? "1" : "0") + "\n");
  return s;
}

/// Specular lobes of a material: exponent and normalisation of the main and clear-coat
/// highlights, the per-vertex pair capped (a vertex cannot hold a sharp highlight).
void SpecularExponents(float gloss, float out[4], float outVertex[4]) {
  gloss = std::clamp(gloss, 0.0f, 1.0f);
  // Gloss 0..1 maps to exponents 2 to 2048: 0.5 gives 2^6 = 64. The factor (e + 8) / 25 raises the
  // peak as the lobe narrows, here 72 / 25 = 2.88. The per-vertex exponent stops at 24, with
  // factor 32 / 25 = 1.28.
  const float e = std::exp2(1.0f + 10.0f * gloss), ev = std::min(e, 24.0f);
  const float c = 1024.0f, cv = 32.0f;
  out[0] = e, out[1] = (e + 8) / 25.0f, out[2] = c, out[3] = (c + 8) / 25.0f;
  outVertex[0] = ev, outVertex[1] = (ev + 8) / 25.0f, outVertex[2] = cv, outVertex[3] = (cv + 8) / 25.0f;
}

/// Opaque triangles a software rasteriser gets between flushes (see DrawItems).
constexpr int kFlushTriangles = 12000;

// A frame runs BeginFrame, DrawCamera for each camera, DrawOverlay, EndFrame. GPU objects are made
// when first needed and kept in the maps below. The GL context must be current for Init, for
// drawing and for the destructor alike.
class GlBackend final : public RenderBackend {
 public:
  bool Init();
  ~GlBackend() override;
  void BeginFrame(int width, int height, float resolutionScale) override;
  void DrawCamera(const CameraFrame& frame) override;
  void DrawOverlay(const Canvas2D& canvas) override;
  void EndFrame(bool present) override;
  bool ReadFrame(std::vector<Color32>& pixels, int& width, int& height) override;
  bool ReadRenderTexture(RenderTexture& texture) override;
  void Finish() override { glFinish(); }
  void Describe(std::string& vendor, std::string& renderer, std::string& version, int64_t& memoryMB) const override {
    auto str = [](GLenum e) {
      // glGetString returns null on an error, and building a std::string from null is undefined.
      const GLubyte* s = glGetString(e);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    vendor = str(GL_VENDOR);
    renderer = str(GL_RENDERER);
    version = str(GL_VERSION);
    memoryMB = -1;
    // Four entries because the ATI query writes four integers. Both extensions count in kB:
    // 8388608 kB is reported as 8192 MB.
    GLint kb[4] = {0, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
      glGetIntegerv(0x9047, kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kB
      memoryMB = kb[0] / 1024;
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
      glGetIntegerv(0x87FC, kb);  // TEXTURE_FREE_MEMORY_ATI, kB free in the pool
      memoryMB = kb[0] / 1024;
    }
  }
  int drawCalls() const override { return drawCalls_; }
  int triangles() const override { return triangles_; }

 private:
  GpuMesh* Upload(const Mesh& mesh);
  GLuint TextureId(Texture* tex);
  /// Uploads levels 1.. of the bound texture's mip chain from its level 0 pixels.
  void UploadMips(const Texture& tex);
  GpuTarget& Target(RenderTexture& rt);
  void EnsureTarget(GpuTarget& t, int w, int h, bool withDepth, bool depthTexture);
  void ResolveScene();
  void DrawItems(const CameraFrame& f, const std::vector<DrawItem>& items, bool transparent, const Matrix4x4& viewProj);
  void ShadowPass(const CameraFrame& f);
  /// True when the shadow map does not hold exactly what `f` would draw into it (light
  /// matrix, map size, or any caster's mesh, version or pose changed since it was drawn).
  bool ShadowMapStale(const CameraFrame& f);
  void DrawSky(const CameraFrame& f, const Matrix4x4& viewProj);
  /// Rebuilds the sky sprites (sun or moon, clouds, stars) when what they depend on changed.
  void UpdateSkySprites(const CameraFrame& f);
  /// Bloom and FXAA over the main frame, once per frame after its cameras.
  void PostProcess();
  void Purge();

  /// The lit program for a feature set, compiled on first use (a cold start compiles only
  /// what its first frame draws).
  const Program& Lit(const LitKey& key);
  /// The unlit program (textured or not) and the shadow-depth one, compiled on first use.
  const Program& Unlit(bool textured, int fog);
  const Program& Depth();
  const Program& Post(Program& p, const char* fragment, const char* name, bool fxaa = false, bool bloom = false);
  // References into an unordered_map survive later insertions, which DrawItems needs when it
  // compares the address of the current program.
  std::unordered_map<uint32_t, Program> lit_;
  Program unlit_[2][4], depth_, sky_, skySprite_, overlay_;  // unlit by [textured][fog]
  Program bloomDown_, blur_, composite_[2][2];  // composite by [fxaa][bloom]
  // emptyVao_ has no attributes. The core profile does not draw without a bound vertex array, so
  // the full-screen passes bind this one.
  GLuint emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
  GLsizei domeIndexCount_ = 0, spriteIndexCount_ = 0;
  std::vector<float> skyKey_;  // what the sky sprites were built from
  std::unique_ptr<Texture> skyAtlas_;
  size_t overlayIboQuads_ = 0;
  // frame_ is the full-size picture, scaled_ the reduced 3D one. post_ receives the composite and
  // then trades places with frame_; the blur goes back and forth between bloomA_ and bloomB_.
  GpuTarget frame_, scaled_, shadow_, post_, bloomA_, bloomB_;
  bool useScaled_ = false, resolved_ = true;
  // Requests gathered from the frame's cameras; postDone_ makes PostProcess serve them once.
  bool postBloom_ = false, postAa_ = false, postDone_ = true;
  bool frameHasGlow_ = false;  // an emissive surface wrote the bloom mask this frame
  bool software_ = false;  // llvmpipe and friends: see BeginFrame
  int unflushedTriangles_ = 0;  // software rasterisers: opaque triangles queued since the last flush
  float fogRay_[4] = {};  // window position to view-ray slopes of the camera drawn (see DJ_GLSL_FOG)
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  std::unordered_map<uint32_t, GpuMesh> meshes_;      // by object slot
  std::unordered_map<uint32_t, GpuTexture> textures_;
  std::unordered_map<uint32_t, GpuTarget> targets_;
  int64_t frames_ = 0;
  int drawCalls_ = 0, triangles_ = 0;
  std::vector<uint8_t> staging_;
  std::vector<uint32_t> indexStaging_;
  std::vector<uint8_t> mipStaging_;
  std::vector<float> spriteStaging_;
  std::vector<uint32_t> spriteIndexStaging_;
  std::vector<uint32_t> shadowKey_, shadowKeyNext_;  // what the shadow map was drawn from
  // Indexed by frame number modulo 2.
  GLsync inFlight_[2] = {nullptr, nullptr};           // offscreen frames not yet drawn
};

// On false, CreateGlBackend drops the half-built object; its destructor copes because GL ignores
// deletes of name 0.
bool GlBackend::Init() {
  if (epoxy_gl_version() < 33) {
    Log::Error("Render", "OpenGL 3.3 core is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                             std::to_string(epoxy_gl_version() % 10));
    return false;
  }
  struct {
    Program* p;
    const char *vs, *fs, *name;
  } progs[] = {{&sky_, gl::kSkyVertex, gl::kSkyFragment, "sky"},
               {&skySprite_, gl::kSkySpriteVertex, gl::kSkySpriteFragment, "sky sprites"},
               {&overlay_, gl::kOverlayVertex, gl::kOverlayFragment, "overlay"}};
  for (auto& p : progs) {
    p.p->id = Link(p.vs, p.fs, p.name);
    if (!p.p->id) return false;
    p.p->Resolve();
  }
  // The lit programs compile on first use (a cold start compiles only what its first frame
  // draws); the sky and overlay ones above prove the compiler works.
  if (const GLubyte* r = glGetString(GL_RENDERER)) {
    // Mesa's CPU rasterisers are known by their renderer string. The flag affects cost alone:
    // where the command queue is flushed and how mip levels are filtered.
    const std::string name(reinterpret_cast<const char*>(r));
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
      if (name.find(s) != std::string::npos) software_ = true;
  }
  // A sampler uniform keeps its value for the program's life, so its texture unit is set once
  // here. glUniform1i writes to the program in use, hence the glUseProgram before each.
  glUseProgram(overlay_.id);
  glUniform1i(overlay_.tex, 0);
  glUseProgram(skySprite_.id);
  glUniform1i(skySprite_.tex, 0);
  glUseProgram(0);

  // The sky dome: rings of directions, dense near the horizon where the gradient bends.
  {
    const float elevations[] = {-90, -40, -15, -6, -2, 0, 1.5f, 4, 8, 13, 20, 29, 40, 54, 70, 90};
    const int rings = static_cast<int>(sizeof elevations / sizeof elevations[0]), segments = 48;
    std::vector<float> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r < rings; ++r) {
      const float e = elevations[r] * 0.017453293f;
      // Going up to and including `segments` repeats the first direction at 360 degrees, so a ring
      // closes without wrapping its indices. That makes 16 rings of 49 vertices.
      for (int sgm = 0; sgm <= segments; ++sgm) {
        const float a = sgm * 6.2831853f / segments;
        // A unit vector with y up: azimuth 0 points along +z and 90 degrees along +x.
        // UpdateSkySprites uses the same convention, which keeps the sprites in line with the
        // dome.
        v.insert(v.end(), {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
      }
    }
    for (int r = 0; r + 1 < rings; ++r)
      for (int sgm = 0; sgm < segments; ++sgm) {
        // b lies one ring above a, 49 entries on. The first quad has the corners 0, 49, 1 and 50.
        const uint32_t a = r * (segments + 1) + sgm, b = a + segments + 1;
        idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
    glGenVertexArrays(1, &domeVao_);
    glGenBuffers(1, &domeVbo_);
    glGenBuffers(1, &domeIbo_);
    // The vertex array stores the element buffer bound during its own binding, and
    // glVertexAttribPointer stores the current array buffer. So the order has to be vertex array,
    // buffers, pointers.
    glBindVertexArray(domeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    domeIndexCount_ = static_cast<GLsizei>(idx.size());
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // A sprite vertex is nine floats, 36 bytes: direction at 0, uv at 12, premultiplied colour at
    // 20. The quad builder in UpdateSkySprites must append in this order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(20));
    glBindVertexArray(0);
  }

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Canvas2D::Vertex), (void*)offsetof(Canvas2D::Vertex, position));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Canvas2D::Vertex), (void*)offsetof(Canvas2D::Vertex, uv));
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Canvas2D::Vertex), (void*)offsetof(Canvas2D::Vertex, color));
  glBindVertexArray(0);
  // Attributes a mesh lacks read these constants.
  glVertexAttrib3f(1, 0, 1, 0);
  // These values are context state, not part of a vertex array, so setting them once serves each
  // mesh whose array Upload disables.
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glVertexAttrib2f(3, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}


// A first build calls glUseProgram to set the sampler, so callers must select their program after
// this returns, as DrawItems does.
const Program& GlBackend::Unlit(bool textured, int fog) {
  fog = std::clamp(fog, 0, 3);
  Program& p = unlit_[textured ? 1 : 0][fog];
  if (p.id) return p;
  LitKey k;
  k.textured = textured;
  k.fog = fog;
  std::string vs = WithDefines(gl::kUnlitVertex, k), fs = WithDefines(gl::kUnlitFragment, k);
  p.id = Link(vs.c_str(), fs.c_str(), textured ? "unlit" : "unlit (untextured)");
  if (p.id) {
    p.Resolve();
    glUseProgram(p.id);
    glUniform1i(p.mainTex, 0);
  }
  return p;
}

const Program& GlBackend::Depth() {
  if (!depth_.id) {
    depth_.id = Link(gl::kDepthVertex, gl::kDepthFragment, "depth");
    if (depth_.id) depth_.Resolve();
  }
  return depth_;
}

// `p` is the cache slot. The other arguments count only until the slot is built, so a slot must be
// requested with the same ones each time; composite_ has a slot for each pair of switches.
const Program& GlBackend::Post(Program& p, const char* fragment, const char* name, bool fxaa, bool bloom) {
  if (p.id) return p;
  std::string fs = WithPostDefines(fragment, fxaa, bloom);
  p.id = Link(gl::kPostVertex, fs.c_str(), name);
  if (p.id) {
    p.Resolve();
    glUseProgram(p.id);
    glUniform1i(p.tex, 0);
    glUniform1i(p.bloom, 1);
  }
  return p;
}

// Finds or builds the program for a feature set. The request is normalised before the lookup so
// that equivalent ones share a program: without a per-pixel light the normal map flag is dropped.
const Program& GlBackend::Lit(const LitKey& in) {
  LitKey key = in;
  key.pixelLights = std::clamp(key.pixelLights, 0, 8);
  key.shadow = std::clamp(key.shadow, 0, 3);
  key.normalMap = key.normalMap && key.pixelLights > 0;
  auto found = lit_.find(key.Packed());
  if (found != lit_.end()) return found->second;
  Program& p = lit_[key.Packed()];
  std::string vs = WithDefines(gl::kLitVertex, key), fs = WithDefines(gl::kLitFragment, key);
  p.id = Link(vs.c_str(), fs.c_str(), "lit");
  if (!p.id) {
    // Keep drawing with whatever compiled (or nothing).
    LitKey basic;
    basic.textured = true;
    auto b = lit_.find(basic.Packed());
    return b != lit_.end() ? b->second : p;
  }
  p.Resolve();
  p.lit = true;
  glUseProgram(p.id);
  // Fixed units for the lit programs: 0 main texture, 1 shadow map, 2 detail, 3 bump map.
  // DrawItems binds to the same numbers.
  glUniform1i(p.mainTex, 0);
  glUniform1i(p.shadowMap, 1);
  glUniform1i(p.detailTex, 2);
  glUniform1i(p.bumpMap, 3);
  return p;
}

// These deletes need the GL context, so the backend has to go before the Window, whose destructor
// deletes it.
GlBackend::~GlBackend() {
  for (GLsync& f : inFlight_)
    if (f) glDeleteSync(f);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  auto dropTarget = [](GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
  };
  for (auto& [k, t] : targets_) dropTarget(t);
  dropTarget(frame_);
  dropTarget(scaled_);
  dropTarget(shadow_);
  dropTarget(post_);
  dropTarget(bloomA_);
  dropTarget(bloomB_);
  for (auto& row : unlit_)
    for (Program& p : row)
      if (p.id) glDeleteProgram(p.id);
  for (Program* p : {&depth_, &sky_, &skySprite_, &overlay_, &bloomDown_, &blur_, &composite_[0][0],
                     &composite_[0][1], &composite_[1][0], &composite_[1][1]})
    if (p->id) glDeleteProgram(p->id);
  for (auto& [k, p] : lit_)
    if (p.id) glDeleteProgram(p.id);
  for (GLuint vao : {domeVao_, spriteVao_}) glDeleteVertexArrays(1, &vao);
  for (GLuint b : {domeVbo_, domeIbo_, spriteVbo_, spriteIbo_}) glDeleteBuffers(1, &b);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayIbo_);
}

// Gives `t` storage of the requested size. A size change respecifies the same texture names and
// loses their contents. Only the size is compared, so a target must be requested with the same two
// flags each time.
void GlBackend::EnsureTarget(GpuTarget& t, int w, int h, bool withDepth, bool depthTexture) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (t.fbo && t.width == w && t.height == h) return;
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
  // From here on the frame buffer stays bound to `t` and the active unit's texture is replaced.
  // Callers bind what they need afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (!depthTexture) {
    if (!t.color) glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  }
  if (withDepth) {
    if (!t.depth) glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (depthTexture) {
      // A lookup now returns the result of comparing a reference depth with the map. ShadowPass
      // sets mode and filter again whenever it draws the map.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // Beyond the map everything reads lit.
      const float border[4] = {1, 1, 1, 1};
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
      // The border depth is 1, so a reference depth up to 1 passes the less-or-equal test there.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      // With no colour attachment, the frame buffer must not name one as its draw or read buffer,
      // or GL 3.3 calls it incomplete.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render", "Frame buffer " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  t.width = w;
  t.height = h;
}

GpuTarget& GlBackend::Target(RenderTexture& rt) {
  GpuTarget& t = targets_[rt.slot()];
  if (t.generation != rt.generation()) {
    // The slot was reused by a new texture: rebuild.
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    t = GpuTarget{};
    t.generation = rt.generation();
  }
  // A changed size of the render texture is picked up here, on its next use.
  EnsureTarget(t, rt.width(), rt.height(), rt.depthBits() > 0, false);
  return t;
}

// Returns the GL name of a texture after bringing its GPU copy up to date; null stands for the
// shared white one. An ordinary texture is also bound to the active unit on the way, so callers
// choose the unit before calling.
GLuint GlBackend::TextureId(Texture* tex) {
  if (!tex) tex = Texture::white();
  if (tex->isRenderTarget()) return Target(static_cast<RenderTexture&>(*tex)).color;
  GpuTexture& g = textures_[tex->slot()];
  if (g.generation != tex->generation()) {
    if (g.id) glDeleteTextures(1, &g.id);
    g = GpuTexture{};
    g.generation = tex->generation();
  }
  bool fresh = !g.id;
  if (fresh) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (fresh || g.version != tex->version()) {
    // A partial upload needs storage of the same size and a recorded row range. Rows 10 to 14 of a
    // texture 256 wide send four rows starting at pixel 2560. With no range, or after a change of
    // size, the whole image goes up.
    const bool sameSize = !fresh && g.width == tex->width() && g.height == tex->height();
    const int y0 = tex->dirtyRowBegin(), y1 = tex->dirtyRowEnd();
    if (sameSize && y1 > y0) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, tex->width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                      tex->pixels().data() + static_cast<size_t>(y0) * tex->width());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   tex->pixels().data());
    }
    // Smaller levels average the whole image, so they are rebuilt after a partial upload too.
    if (tex->filterMode == Texture::FilterMode::Trilinear) UploadMips(*tex);
    // Cleared once the range has been used; the stored version then prevents another upload until
    // the next change.
    tex->ClearDirtyRows();
    g.version = tex->version();
    g.width = tex->width();
    g.height = tex->height();
    fresh = true;
  }
  // A new texture must pass through here: GL's default minifying filter expects mip levels, and a
  // texture with level 0 alone would be incomplete and sample as black.
  if (fresh || g.filter != tex->filterMode || g.wrap != tex->wrapMode) {
    GLint mag = tex->filterMode == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Software rasterisers blend two mip levels at about twice the cost of one: they take
    // the nearest level (bilinear within it).
    GLint min = tex->filterMode == Texture::FilterMode::Trilinear ? (software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    GLint wrap = tex->wrapMode == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.filter = tex->filterMode;
    g.wrap = tex->wrapMode;
  }
  return g.id;
}

void GlBackend::UploadMips(const Texture& tex) {
  // Box-filtered on the CPU: a software rasteriser's glGenerateMipmap draws every level
  // through its blitter, several times slower (~70 ms of a cold start's first frame).
  int w = tex.width(), h = tex.height();
  const uint8_t* src = reinterpret_cast<const uint8_t*>(tex.pixels().data());
  mipStaging_.resize(static_cast<size_t>(w) * h * 4 * 2);  // both halves: this level, the next
  // `b` receives the new level and `a` holds the one before; they swap after each upload. The
  // first round reads the texture's own pixels, which stay untouched.
  uint8_t* a = mipStaging_.data();
  uint8_t* b = a + static_cast<size_t>(w) * h * 4;
  // Sides halve, rounding down, with a floor of 1: 8 x 2 becomes 4 x 1, 2 x 1, 1 x 1. A mipmapped
  // filter needs this chain to be complete.
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // Once a side has shrunk to 1, the clamp makes both samples fall on the same row or column
        // instead of past the end.
        const int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
        const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
        const uint8_t* p00 = src + (static_cast<size_t>(y0) * w + x0) * 4;
        const uint8_t* p01 = src + (static_cast<size_t>(y0) * w + x1) * 4;
        const uint8_t* p10 = src + (static_cast<size_t>(y1) * w + x0) * 4;
        const uint8_t* p11 = src + (static_cast<size_t>(y1) * w + x1) * 4;
        uint8_t* d = b + (static_cast<size_t>(y) * nw + x) * 4;
        // The added 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11 where 43 /
        // 4 would give 10.
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((p00[c] + p01[c] + p10[c] + p11[c] + 2) / 4);
      }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, b);
    std::swap(a, b);
    src = a;
    w = nw;
    h = nh;
  }
}

// Returns the mesh's GPU copy, uploading first if its version has moved. The pointer is never
// null; callers test indexCount, which is 0 for a mesh without triangles.
GpuMesh* GlBackend::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.slot()];
  // The slot now holds another mesh: its buffers are replaced and the warning flag starts afresh.
  if (g.generation != mesh.generation()) {
    if (g.vao) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    g = GpuMesh{};
    g.generation = mesh.generation();
  }
  if (g.vao && g.version == mesh.version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const size_t n = mesh.vertices.size();
  // An attribute counts only with exactly one entry per vertex, because the copies below read n
  // entries. An empty array just means the attribute is absent and gives no warning.
  const bool hasN = mesh.normals.size() == n, hasC = mesh.colors.size() == n, hasUv = mesh.uv.size() == n;
  if (!g.warned && ((!hasN && !mesh.normals.empty()) || (!hasC && !mesh.colors.empty()) || (!hasUv && !mesh.uv.empty()))) {
    Log::Warning("Render", "Mesh '" + mesh.name() + "': an attribute array does not match the " + std::to_string(n) +
                               " vertices and is ignored");
    g.warned = true;
  }
  // Blocks: positions, normals, colours (bytes), uvs.
  const size_t posB = n * 12, nrmB = hasN ? n * 12 : 0, colB = hasC ? n * 4 : 0, uvB = hasUv ? n * 8 : 0;
  const size_t total = posB + nrmB + colB + uvB;
  staging_.resize(total);
  uint8_t* p = staging_.data();
  std::memcpy(p, mesh.vertices.data(), posB);
  if (hasN) std::memcpy(p + posB, mesh.normals.data(), nrmB);
  if (hasC) {
    uint8_t* c = p + posB + nrmB;
    for (size_t i = 0; i < n; ++i) {
      Color32 b = Color32::FromColor(mesh.colors[i]);
      c[i * 4 + 0] = b.r, c[i * 4 + 1] = b.g, c[i * 4 + 2] = b.b, c[i * 4 + 3] = b.a;
    }
  }
  if (hasUv) std::memcpy(p + posB + nrmB + colB, mesh.uv.data(), uvB);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  // A dynamic mesh gets new storage at each upload, so the driver need not wait for draws that
  // still read the old. A static one is overwritten in place while it fits.
  if (total > g.vboBytes || mesh.dynamic) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), p, usage);
    g.vboBytes = total;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total), p);
  }
  // Pointers are set at each upload because the offsets move with the vertex count and with the
  // attributes present.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  auto attr = [&](GLuint loc, bool on, GLint comps, GLenum type, GLboolean norm, size_t offset) {
    if (on) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, comps, type, norm, 0, reinterpret_cast<void*>(offset));
    } else {
      // A disabled array reads the constant from Init. Left enabled after an earlier upload, it
      // would read bytes of another block.
      glDisableVertexAttribArray(loc);
    }
  };
  attr(1, hasN, 3, GL_FLOAT, GL_FALSE, posB);
  attr(2, hasC, 4, GL_UNSIGNED_BYTE, GL_TRUE, posB + nrmB);
  attr(3, hasUv, 2, GL_FLOAT, GL_FALSE, posB + nrmB + colB);
  // Indices: triangles that name vertices past the end become degenerate (never read out
  // of range; the sub-mesh ranges keep their places).
  const std::vector<int>& tris = mesh.triangles;
  std::vector<uint32_t>& idx = indexStaging_;
  idx.clear();
  bool dropped = false;
  // One or two leftover indices at the end do not form a triangle and are ignored.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) {
      dropped = true;
      a = b = c = 0;
    }
    idx.push_back(uint32_t(a));
    idx.push_back(uint32_t(b));
    idx.push_back(uint32_t(c));
  }
  if (dropped && !g.warned) {
    Log::Warning("Render", "Mesh '" + mesh.name() + "': triangles with vertex indices out of range are skipped");
    g.warned = true;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  const size_t ib = idx.size() * 4;
  if (ib > g.iboBytes || mesh.dynamic) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
    g.iboBytes = ib;
  } else if (ib > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.version = mesh.version();
  return &g;
}

// Sizes the targets, resets the per-frame state and clears the target that cameras without a
// render texture will draw into. A width or height below 1 becomes 1.
void GlBackend::BeginFrame(int width, int height, float resolutionScale) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // A software rasteriser pays per pixel above all (a bare sky over 1280x720 costs llvmpipe
  // ~4 ms on each of 2 threads), so a reduced 3D frame gains there too, even with the one
  // full-size upscale it adds.
  scale_ = std::clamp(resolutionScale, 0.25f, 1.0f);
  EnsureTarget(frame_, width_, height_, true, false);
  // Scales from 0.999 up count as full size and save the second target and the upscale. A scale of
  // 0.5 turns 1280 x 720 into 640 x 360.
  useScaled_ = scale_ < 0.999f;
  if (useScaled_)
    EnsureTarget(scaled_, std::max(1, static_cast<int>(width_ * scale_)), std::max(1, static_cast<int>(height_ * scale_)), true, false);
  resolved_ = !useScaled_;
  postBloom_ = postAa_ = false;
  // With no requests yet there is nothing to do; a camera that wants bloom or FXAA sets this to
  // false.
  postDone_ = true;
  frameHasGlow_ = false;
  drawCalls_ = triangles_ = 0;
  // The frame starts black so regions no camera covers are defined.
  GpuTarget& scene = useScaled_ ? scaled_ : frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, scene.width, scene.height);
  // glClear obeys the scissor test and the write masks, so they are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A reduced frame's upscale covers the whole full-size frame: that one needs no clear.
  if (++frames_ % 120 == 0) Purge();
}

// Reused slots are already caught by the generation checks in Upload, TextureId and Target. This
// sweep returns the memory of dead objects that are not drawn again, every 120 frames, or about
// two seconds at 60 frames a second.
void GlBackend::Purge() {
  // Drop GPU copies of objects that no longer exist.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!EngineObject::Lookup(it->first, it->second.generation)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!EngineObject::Lookup(it->first, it->second.generation)) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!EngineObject::Lookup(it->first, it->second.generation)) {
      GpuTarget& t = it->second;
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.color) glDeleteTextures(1, &t.color);
      if (t.depth) glDeleteTextures(1, &t.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

// Compares a key of the shadow pass's inputs with the key of the last map. A different key is
// stored at once, so a caller that gets true must run ShadowPass, or the next call would take the
// old map for current.
bool GlBackend::ShadowMapStale(const CameraFrame& f) {
  std::vector<uint32_t>& k = shadowKeyNext_;
  k.clear();
  auto addFloats = [&](const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      uint32_t u;
      // Floats go in as raw bits, so one vector holds both kinds of value. The test is exact; 0
      // and -0 count as different, which costs no more than a redraw.
      std::memcpy(&u, &v[i], 4);
      k.push_back(u);
    }
  };
  k.push_back(static_cast<uint32_t>(f.shadowResolution));
  // Softness is part of the key because ShadowPass also sets the map's filter and compare mode.
  k.push_back(f.softShadows ? 1 : 0);
  addFloats(&f.shadowViewProjection.m[0][0], 16);
  // Each caster adds 19 entries to the 18 before the loop, so 10 casters give 208. Adding,
  // removing or reordering casters therefore changes the key too.
  for (const DrawItem& it : f.casters) {
    k.push_back(it.mesh->slot());
    k.push_back(it.mesh->generation());
    k.push_back(it.mesh->version());
    addFloats(&it.model.m[0][0], 16);
  }
  if (shadow_.fbo && k == shadowKey_) return false;
  std::swap(shadowKey_, shadowKeyNext_);
  return true;
}

// Draws each caster's whole index buffer as seen from the light. The shadow frame buffer and
// viewport stay set afterwards, so DrawCamera runs this before it binds its own target.
void GlBackend::ShadowPass(const CameraFrame& f) {
  EnsureTarget(shadow_, f.shadowResolution, f.shadowResolution, true, true);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  glViewport(0, 0, shadow_.width, shadow_.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces only: lit faces never shadow themselves (no acne, no depth offset) and
  // one-sided ground pieces cost nothing here.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  // Hard shadows read one texel (cheapest on software rasterisers); soft ones filter.
  glBindTexture(GL_TEXTURE_2D, shadow_.depth);
  const GLint filter = f.softShadows ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // For hard shadows a lookup returns the stored depth itself, for soft ones the filtered result
  // of a comparison. DrawItems picks the shader variant from the same flag, which keeps program
  // and texture state in step.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, f.softShadows ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  const Program& depth = Depth();
  glUseProgram(depth.id);
  glUniformMatrix4fv(depth.viewProj, 1, GL_FALSE, &f.shadowViewProjection.m[0][0]);
  for (const DrawItem& it : f.casters) {
    GpuMesh* g = Upload(*it.mesh);
    if (!g->indexCount) continue;
    glUniformMatrix4fv(depth.model, 1, GL_FALSE, &it.model.m[0][0]);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glCullFace(GL_BACK);
  // The rasteriser's threads draw the map while this thread sets up the frame.
  if (software_) {
    glFlush();
    unflushedTriangles_ = 0;
  }
}

// Draws one list in the order given. Program, culling and blending are tracked in locals and sent
// on a change; the rest goes out per item. With shadows on, ShadowPass must have filled the map
// before this binds it.
void GlBackend::DrawItems(const CameraFrame& f, const std::vector<DrawItem>& items, bool transparent,
                          const Matrix4x4& viewProj) {
  const Program* current = nullptr;
  const float dens = std::max(0.0f, f.fogDensity);  // see DJ_GLSL_FOG
  // Density, its square, the start, and one over the linear range: start 50 and end 250 give
  // 0.005. The 0.001 floor avoids dividing by zero when both are equal.
  float fogParams[4] = {dens, dens * dens, f.fogStart, 1.0f / std::max(1e-3f, f.fogEnd - f.fogStart)};
  // The frame's modes 0 to 2 move up by one because 0 means no fog in the program key.
  const int fog = f.fog ? std::clamp(f.fogMode, 0, 2) + 1 : 0;
  const Color fogColor = Linear(f.fogColor), ambient = Linear(f.ambient);
  const Color zenith = Linear(f.skyTop), horizon = Linear(f.skyHorizon);
  // Opaque surfaces of a blooming frame write the bloom mask into alpha; blended ones
  // leave alpha alone (it is their coverage).
  const float bloomOut = f.bloom && !transparent ? 1.0f : 0.0f;
  auto useProgram = [&](const Program& p) {
    if (current == &p) return;
    // Uniform values belong to a program and may date from another camera. `current` starts as
    // null in each DrawItems call, so each program gets this frame's values when first used.
    current = &p;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    if (p.fogParams >= 0) glUniform4fv(p.fogParams, 1, fogParams);
    if (p.fogRay >= 0) glUniform4fv(p.fogRay, 1, fogRay_);
    if (p.viewZ >= 0) glUniform4f(p.viewZ, f.view(2, 0), f.view(2, 1), f.view(2, 2), f.view(2, 3));
    SetColor(p.fogColor, fogColor);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, f.position.x, f.position.y, f.position.z);
    if (p.bloomOut >= 0) glUniform1f(p.bloomOut, bloomOut);
    if (p.lit) {
      SetColor(p.ambient, ambient);
      SetColor(p.skyZenith, zenith);
      SetColor(p.skyHorizon, horizon);
      glUniform1f(p.exposure, f.exposure);
      glUniformMatrix4fv(p.shadowVP, 1, GL_FALSE, &f.shadowViewProjection.m[0][0]);
      glUniform1f(p.shadowTexel, 1.0f / std::max(1, f.shadowResolution));
    }
  };
  // The shadow map is applied to the first directional light in the list, and to none while this
  // is -1.
  int sunIndex = -1;
  if (f.shadows)
    for (int i = 0; i < static_cast<int>(f.lights.size()); ++i)
      if (f.lights[i].type == 0) {
        sunIndex = i;
        break;
      }
  // -1 matches no wanted state, so the first item sets culling whatever an earlier pass left.
  int cullState = -1;  // 0 off, 1 back faces culled with CW fronts, 2 with CCW fronts
  Material::RenderMode blendState = Material::RenderMode::Opaque;
  if (transparent) {
    glEnable(GL_BLEND);
    // Blended surfaces are tested against opaque depth but write none, since that could hide parts
    // of overlapping blended surfaces drawn after them.
    glDepthMask(GL_FALSE);
    if (f.bloom) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  // Four floats for each of the 8 lights that DrawItem::lights can hold.
  float lp[32], ld[32], lc[32], lpar[32];
  for (const DrawItem& it : items) {
    const Material& m = *it.material;
    GpuMesh* g = Upload(*it.mesh);
    if (!g->indexCount) continue;
    // The range is kept inside the uploaded indices. Of 300 indices, a start of 240 and a count of
    // 120 draw the last 60; a negative count draws all from the start on.
    const GLsizei first = std::clamp<GLsizei>(it.indexStart, 0, g->indexCount);
    const GLsizei count = it.indexCount < 0 ? g->indexCount - first : std::min<GLsizei>(it.indexCount, g->indexCount - first);
    if (count <= 0) continue;
    const bool isLit = m.shader == Material::Shader::Lit;
    Texture* tex = m.mainTexture();
    // The sun's place in this item's light list, or -1. Just the per-pixel lights are searched, so
    // a sun shaded per vertex gets no shadow on this item.
    int slot = -1;
    for (int i = 0; i < it.pixelLightCount; ++i)
      if (it.lights[i] == sunIndex && it.receiveShadows) slot = i;
    const float gloss = isLit ? m.GetFloat("_Glossiness") : 0, metal = isLit ? m.GetFloat("_Metallic") : 0;
    const float coat = isLit ? m.GetFloat("_ClearCoat") : 0;
    Texture* detail = isLit && f.detailTextures ? m.GetTexture("_DetailTex") : nullptr;
    Texture* bump = isLit && f.normalMaps && it.pixelLightCount > 0 && m.IsKeywordEnabled("_NORMALMAP") ? m.GetTexture("_BumpMap") : nullptr;
    const Program* pp;
    if (isLit) {
      LitKey key;
      key.pixelLights = it.pixelLightCount;
      key.textured = tex != nullptr;
      key.shadow = slot < 0 ? 0 : (f.softShadows ? (f.wideShadowFilter ? 3 : 2) : 1);
      key.normalMap = bump != nullptr;
      key.detail = detail != nullptr;
      key.specular = gloss > 0 || metal > 0 || coat > 0;
      key.fog = fog;
      key.metal = metal > 0;
      key.coat = coat > 0;
      pp = &Lit(key);
    } else {
      pp = &Unlit(tex != nullptr, fog);
    }
    const Program& p = *pp;
    useProgram(p);
    // blendState starts as Opaque, so the first blended item sets the function. Additive items add
    // colour and keep the target's alpha; the others add up coverage in it.
    if (transparent && (blendState != m.renderMode || blendState == Material::RenderMode::Opaque)) {
      if (m.renderMode == Material::RenderMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      blendState = m.renderMode;
    }
    // A mirrored model matrix turns the winding around, as does a mirrored camera.
    const Matrix4x4& mm = it.model;
    // The sign of the upper 3x3 determinant shows mirroring. A scale of (-1, 1, 1) gives -1, so
    // counter-clockwise triangles become the front; with a mirrored camera as well the two cancel
    // out and clockwise is front again.
    float det = mm(0, 0) * (mm(1, 1) * mm(2, 2) - mm(2, 1) * mm(1, 2)) - mm(0, 1) * (mm(1, 0) * mm(2, 2) - mm(1, 2) * mm(2, 0)) +
                mm(0, 2) * (mm(1, 0) * mm(2, 1) - mm(1, 1) * mm(2, 0));
    int wantCull = m.doubleSided ? 0 : (((det < 0) != f.invertCulling) ? 2 : 1);
    if (wantCull != cullState) {
      if (wantCull == 0) glDisable(GL_CULL_FACE);
      else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(wantCull == 1 ? GL_CW : GL_CCW);
      }
      cullState = wantCull;
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &mm.m[0][0]);
    SetColor(p.color, Linear(m.color()));
    Color e = Linear(m.emission());
    // The emission's alpha carries the bloom mask. An opaque glowing item also sets the frame's
    // flag, without which PostProcess leaves out the bloom passes.
    e.a = BloomMask(e);
    if (e.a > 0 && !transparent) frameHasGlow_ = true;
    SetColor(p.emission, e);
    Vector2 off = m.GetTextureOffset("_MainTex"), sc = m.GetTextureScale("_MainTex");
    glUniform4f(p.mainTexST, sc.x, sc.y, off.x, off.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(tex));
    if (isLit) {
      // Under a non-uniform scale the model matrix itself would tilt normals off the surface; the
      // inverse transpose keeps them perpendicular.
      Matrix4x4 inv = mm.inverse();
      // Normal matrix: transpose of the inverse's upper 3x3 (column-major upload).
      float nm[9] = {inv(0, 0), inv(0, 1), inv(0, 2), inv(1, 0), inv(1, 1), inv(1, 2), inv(2, 0), inv(2, 1), inv(2, 2)};
      glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
      float ex[4], exv[4];
      SpecularExponents(gloss, ex, exv);
      glUniform4f(p.spec, std::clamp(gloss, 0.0f, 1.0f), std::clamp(metal, 0.0f, 1.0f), std::clamp(coat, 0.0f, 1.0f),
                  m.HasProperty("_BumpScale") ? m.GetFloat("_BumpScale") : 1.0f);
      glUniform4fv(p.specExp, 1, ex);
      glUniform4fv(p.specExpV, 1, exv);
      if (detail) {
        Vector2 doff = m.GetTextureOffset("_DetailTex"), dsc = m.GetTextureScale("_DetailTex");
        // The scale multiplies the tiling and not the offset: tiling 4 with scale 2 repeats the
        // detail 8 times.
        const float k = m.HasProperty("_DetailScale") ? m.GetFloat("_DetailScale") : 1.0f;
        glUniform4f(p.detailST, dsc.x * k, dsc.y * k, doff.x, doff.y);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, TextureId(detail));
      }
      if (bump) {
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, TextureId(bump));
      }
      // Per-pixel and per-vertex lights go into the same arrays, the per-pixel ones in front.
      for (int i = 0; i < it.lightCount; ++i) {
        const DrawLight& l = f.lights[it.lights[i]];
        // Directional lights sit at infinity: (-direction, 0); see the shader's formula.
        if (l.type == 0) lp[i * 4 + 0] = -l.direction.x, lp[i * 4 + 1] = -l.direction.y, lp[i * 4 + 2] = -l.direction.z, lp[i * 4 + 3] = 0;
        else lp[i * 4 + 0] = l.position.x, lp[i * 4 + 1] = l.position.y, lp[i * 4 + 2] = l.position.z, lp[i * 4 + 3] = 1;
        ld[i * 4 + 0] = l.direction.x, ld[i * 4 + 1] = l.direction.y, ld[i * 4 + 2] = l.direction.z, ld[i * 4 + 3] = 0;
        lc[i * 4 + 0] = l.color.r, lc[i * 4 + 1] = l.color.g, lc[i * 4 + 2] = l.color.b, lc[i * 4 + 3] = 1;
        const bool spot = l.type == 2;
        // One over the squared range, 0.01 for a range of 10, and 0 for directional lights. The
        // next two describe the cone: (cosine - y) * z is 0 at the outer edge and 1 at the inner.
        // For other lights y = -2 lies below any cosine, so the result is at least 1.
        lpar[i * 4 + 0] = l.type == 0 ? 0.0f : 1.0f / (l.range * l.range);
        lpar[i * 4 + 1] = spot ? l.cosOuter : -2.0f;
        lpar[i * 4 + 2] = spot ? 1.0f / std::max(1e-4f, l.cosInner - l.cosOuter) : 1.0f;
        lpar[i * 4 + 3] = 0;
      }
      glUniform1i(p.lightCount, it.lightCount);
      if (it.lightCount > 0) {
        glUniform4fv(p.lightPos, it.lightCount, lp);
        glUniform4fv(p.lightDir, it.lightCount, ld);
        glUniform4fv(p.lightColor, it.lightCount, lc);
        glUniform4fv(p.lightParams, it.lightCount, lpar);
      }
      glUniform1i(p.shadowSlot, slot);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, f.shadows ? shadow_.depth : 0);
      glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(g->vao);
    // The last argument is a byte offset into the index buffer: index 240 is byte 960.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<size_t>(first) * 4));
    ++drawCalls_;
    triangles_ += count / 3;
    // A software rasteriser bins every triangle on this thread and only starts its own
    // threads at a flush: handing the frame over in slices lets them draw one slice while
    // this thread sets up the next (llvmpipe, 2 threads: ~4 ms less a frame of ~48k triangles).
    if (software_ && !transparent && (unflushedTriangles_ += count / 3) >= kFlushTriangles) {
      glFlush();
      unflushedTriangles_ = 0;
    }
  }
  // Later passes count on these defaults; a depth clear, for one, does nothing while depth writes
  // are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Opaque items go first so that the sky and the blended items can be tested against their depth.
// Blended items go last because they mix with the finished background.
void GlBackend::DrawCamera(const CameraFrame& f) {
  // An empty caster list still clears the map once: shadows of casters that have gone
  // must not linger.
  if (f.shadows && ShadowMapStale(f)) ShadowPass(f);
  GpuTarget* target;
  float s = 1;
  if (f.target) {
    target = &Target(*f.target);
  } else {
    target = useScaled_ ? &scaled_ : &frame_;
    // The ratio of the real sizes after rounding to whole pixels. At half size, a viewport that
    // starts at x = 640 starts at 320 in the reduced target.
    s = useScaled_ ? static_cast<float>(scaled_.width) / width_ : 1.0f;
    if (f.bloom || f.antiAliasing) {
      // One camera's request is enough for the whole main frame. Cameras that draw into a render
      // texture do not count.
      postBloom_ = postBloom_ || f.bloom;
      postAa_ = postAa_ || f.antiAliasing;
      postDone_ = false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  int vx = static_cast<int>(std::lround(f.viewport.x * s)), vy = static_cast<int>(std::lround(f.viewport.y * s));
  int vw = std::max(1, static_cast<int>(std::lround(f.viewport.width * s)));
  int vh = std::max(1, static_cast<int>(std::lround(f.viewport.height * s)));
  glViewport(vx, vy, vw, vh);
  // The viewport does not limit glClear. Without the scissor a camera covering part of the target
  // would wipe the areas of the others.
  glScissor(vx, vy, vw, vh);
  {
    // x/z = (ndc.x · P32 − P02) / P00 with ndc.x = (window x − vx) · 2 / vw − 1 (likewise y);
    // an orthographic camera (P32 = 0) takes the depth as the distance.
    const Matrix4x4& P = f.projection;
    const float k = P(3, 2);
    // With P00 = 1, P02 = 0, P32 = -1, vx = 0 and vw = 200 the scale is -0.01 and the offset 1.
    // Pixel 200 then gives -1, which times a view z of -5 is x = 5.
    auto axis = [&](float p0, float p2, int o, int size, float& scale, float& offset) {
      if (k == 0 || p0 == 0) {
        scale = offset = 0;
        return;
      }
      scale = 2.0f * k / (static_cast<float>(size) * p0);
      offset = (-2.0f * static_cast<float>(o) / static_cast<float>(size) - 1.0f) * k / p0 - p2 / p0;
    };
    axis(P(0, 0), P(0, 2), vx, vw, fogRay_[0], fogRay_[2]);
    axis(P(1, 1), P(1, 2), vy, vh, fogRay_[1], fogRay_[3]);
  }
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Matrix4x4 viewProj = f.projection * f.view;
  switch (f.clear) {
    case Camera::ClearFlags::SolidColor:
      // A blooming frame keeps its bloom mask in alpha: the background adds none.
      glClearColor(f.background.r, f.background.g, f.background.b, f.bloom ? 0.0f : f.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // The dome supplies the colour, so just the depth is cleared.
    case Camera::ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
    // The colour of earlier cameras stays, so this camera draws on top of them.
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  DrawItems(f, f.opaque, false, viewProj);
  if (f.clear == Camera::ClearFlags::Skybox) DrawSky(f, viewProj);
  DrawItems(f, f.transparent, true, viewProj);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  if (f.target) {
    // Materials sample the target: keep its mip-less texture as drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, (useScaled_ ? scaled_ : frame_).fbo);
  }
}

namespace {
/// The sky atlas (premultiplied RGBA, 256x128): a cloud bank in the left half, a wide cloud
/// top right, the sun disc with its glow and a star below it.
std::unique_ptr<Texture> MakeSkyAtlas() {
  const int W = 256, H = 128;
  auto t = std::make_unique<Texture>(W, H);
  std::vector<Color32>& px = t->pixels();
  auto hash = [](int x, int y) {
    // An integer hash reduced to 16 bits and scaled to 0..1. It is fixed, so the clouds have the
    // same shape in each run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  // Smooth value noise for soft cloud edges.
  auto noise = [&](float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // This easing levels the blend off at the cell borders, so no creases show there.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
  };
  auto put = [&](int x, int y, float r, float g, float b, float a) {
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Colour is multiplied by alpha before it is stored, to suit the GL_ONE source factor in
    // DrawSky. The added 0.5 rounds to the nearest byte.
    px[static_cast<size_t>(y) * W + x] = Color32(q(r * a), q(g * a), q(b * a), q(a));
  };
  // Clouds: a few overlapping puffs over a flat-ish base, eroded by noise.
  struct Puff { float x, y, r; };
  const Puff bank[] = {{0.22f, 0.38f, 0.2f}, {0.42f, 0.5f, 0.26f}, {0.62f, 0.44f, 0.22f}, {0.8f, 0.34f, 0.15f}, {0.5f, 0.3f, 0.3f}};
  const Puff wide[] = {{0.2f, 0.42f, 0.22f}, {0.45f, 0.5f, 0.3f}, {0.72f, 0.45f, 0.24f}};
  auto cloud = [&](int x0, int y0, int w, int h, const Puff* puffs, int n, float seed) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        float d = 0;
        for (int i = 0; i < n; ++i) {
          // Scaling the vertical radius by w / h keeps puffs round in pixels: a radius of 0.3 in
          // the 128 x 64 sprite is 38.4 pixels both ways.
          float dx = (u - puffs[i].x) / puffs[i].r, dy = (v - puffs[i].y) / (puffs[i].r * w / h);
          d = std::max(d, 1 - (dx * dx + dy * dy));
        }
        d *= std::clamp((v - 0.18f) * 6, 0.0f, 1.0f);  // flat bottom
        float nz = noise(u * 9 + seed, v * 5) * 0.6f + noise(u * 23 + seed, v * 13) * 0.4f;
        // Noise decides the thin parts, which frays the edge: d = 0.25 with noise 0.5 gives 0.175
        // * 2.2 = 0.385, and with no noise 0.
        float a = std::clamp((d - 0.25f + nz * 0.35f) * 2.2f, 0.0f, 1.0f);
        float shade = 0.78f + 0.22f * std::clamp(v * 1.6f, 0.0f, 1.0f);  // lit tops, greyer bases
        put(x0 + x, y0 + y, shade, shade, shade * 1.02f, a * a * (3 - 2 * a) * 0.92f);
      }
  };
  cloud(0, 0, 128, 128, bank, 5, 0);
  // Row 0 is the bottom, so y = 64 starts the upper half, v 0.5 to 1 in UpdateSkySprites.
  cloud(128, 64, 128, 64, wide, 3, 7.3f);
  // Sun disc with glow (128..192 x 0..64) and a star (192..256 x 0..64).
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The distance from the centre of the 64-pixel cell, 1 at the middle of an edge. The disc is
      // solid up to 0.175 and gone at 0.2.
      float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
      float disc = std::clamp((0.2f - r) * 40, 0.0f, 1.0f);
      float glow = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 3) * 0.45f;
      float v = std::min(1.0f, disc + glow);
      // Alpha 0 with a premultiplied colour makes the sprite additive: the blend keeps the whole
      // background and adds to it.
      px[static_cast<size_t>(y) * W + 128 + x] = Color32(static_cast<uint8_t>(v * 255), static_cast<uint8_t>(v * 255), static_cast<uint8_t>(v * 255), 0);
      float sv = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 4);
      px[static_cast<size_t>(y) * W + 192 + x] = Color32(static_cast<uint8_t>(sv * 255), static_cast<uint8_t>(sv * 255), static_cast<uint8_t>(sv * 255), 0);
    }
  t->SetName("SkyAtlas");
  t->wrapMode = Texture::WrapMode::Clamp;
  t->filterMode = Texture::FilterMode::Bilinear;
  t->Apply();
  return t;
}
}  // namespace

// Fills the sprite buffers and sets spriteIndexCount_, which may end up 0. While the inputs stay
// the same it returns after one comparison and the earlier buffers serve again.
void GlBackend::UpdateSkySprites(const CameraFrame& f) {
  const Vector3 toSun = f.hasSun ? f.sunDirection * -1.0f : Vector3(0, -1, 0);
  const Color sunLin = f.sunColor;
  // Rebuilt only when an input changes (the sun moves, the look changes).
  float key[] = {toSun.x, toSun.y, toSun.z, f.clouds, f.stars, f.sunSize, sunLin.r, sunLin.g, sunLin.b,
                 f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b, f.hasSun ? 1.0f : 0.0f};
  const size_t keyN = sizeof key / sizeof key[0];
  if (skyKey_.size() == keyN && std::equal(skyKey_.begin(), skyKey_.end(), key)) return;
  skyKey_.assign(key, key + keyN);
  if (!skyAtlas_) skyAtlas_ = MakeSkyAtlas();
  std::vector<float>& v = spriteStaging_;
  std::vector<uint32_t>& idx = spriteIndexStaging_;
  v.clear();
  idx.clear();
  // A quad of directions around `d`, `w` x `h` radians, uv rect, premultiplied colour.
  auto quad = [&](Vector3 d, float w, float h, float u0, float v0, float u1, float v1, Color c) {
    d = d.normalized();
    Vector3 right = Vector3::Cross(Vector3::up(), d);
    // Straight up or down the cross product vanishes, and any horizontal axis will do.
    if (right.sqrMagnitude() < 1e-6f) right = Vector3::right();
    right = right.normalized();
    const Vector3 up = Vector3::Cross(d, right);
    // The corners lie on a plane one unit away, where half the angle becomes its tangent: a quad
    // 90 degrees wide reaches 1 to each side.
    const float tw = std::tan(w * 0.5f), th = std::tan(h * 0.5f);
    // Nine floats make a vertex, so after two quads the next one starts at 72 / 9 = 8.
    const uint32_t base = static_cast<uint32_t>(v.size() / 9);
    const Vector3 corners[4] = {d - right * tw - up * th, d - right * tw + up * th, d + right * tw + up * th, d + right * tw - up * th};
    const float uv[8] = {u0, v0, u0, v1, u1, v1, u1, v0};
    for (int i = 0; i < 4; ++i)
      v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, uv[i * 2], uv[i * 2 + 1], c.r * c.a, c.g * c.a, c.b * c.a, c.a});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  // A fixed hash, not a random generator: stars do not jump when a moving sun causes a rebuild.
  auto hash = [](uint32_t i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return (i & 0xffffff) / 16777215.0f;
  };
  auto dirAt = [](float azimuthDeg, float elevationDeg) {
    const float a = azimuthDeg * kDeg2Rad, e = elevationDeg * kDeg2Rad;
    return Vector3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
  };
  const bool night = f.stars > 0;
  // Stars: fixed points above 12 degrees, brighter ones rarer.
  if (f.stars > 0)
    for (uint32_t i = 0; i < 220; ++i) {
      // The arcsine spreads the points evenly over the sphere's area instead of crowding them near
      // the zenith. 0.87 fits its 90 degrees into the 78 left above 12.
      const float az = hash(i * 3 + 1) * 360, el = 12 + std::asin(hash(i * 3 + 2)) * 57.3f * 0.87f;
      const float b = hash(i * 3 + 3);
      const float size = (0.18f + b * b * 0.35f) * kDeg2Rad;
      const float a = std::min(1.0f, (0.35f + b * 0.9f) * f.stars);
      quad(dirAt(az, el), size * 2, size * 2, 0.75f, 0, 1, 0.5f, Color(0.85f + b * 0.15f, 0.9f, 1, a));
    }
  // The sun (or moon): the disc is a fifth of the sprite, the rest its glow.
  if (f.hasSun && f.sunSize > 0 && toSun.y > -0.1f) {
    // The sprite is ten disc radii wide, so a fifth of its half-width is one radius: a sunSize of
    // 1 gives a sprite of 10 degrees with a disc of radius 1. It is drawn until the sun is about 6
    // degrees below the horizon.
    const float size = f.sunSize * kDeg2Rad * 10;
    Color c = night ? Color(0.85f, 0.9f, 1.0f, 0.9f) : Color(1.0f, 0.97f, 0.9f, 1.0f);
    quad(toSun, size, size, 0.5f, 0, 0.75f, 0.5f, c);
  }
  // Clouds: a few banks low over the horizon, none across the sun.
  const int clouds = static_cast<int>(std::round(std::clamp(f.clouds, 0.0f, 1.0f) * 10));
  const float sunAz = std::atan2(toSun.x, toSun.z) * 57.29578f;
  const Color tint = night ? Color(0.32f, 0.3f, 0.5f, 0.55f) : Color(1, 1, 1, 1);
  for (int i = 0; i < clouds; ++i) {
    // Even steps round the horizon plus up to 28 degrees of scatter: of five clouds, the second
    // lies between 72 and 100 degrees.
    float az = i * 360.0f / std::max(1, clouds) + hash(100 + i) * 28;
    // The remainder measures the short way round, so 358 and 2 degrees are 4 apart. A cloud closer
    // than 14 degrees moves on by 28 and ends at least 14 past the sun.
    if (f.hasSun && std::fabs(std::remainder(az - sunAz, 360.0f)) < 14) az += 28;
    const float el = 4 + hash(200 + i) * 14;
    const float w = (18 + hash(300 + i) * 16) * kDeg2Rad;
    const bool bank = (i % 3) != 1;
    Color c = tint;
    c.a *= 0.8f + 0.2f * hash(400 + i);
    if (bank) quad(dirAt(az, el), w, w * 0.55f, 0, 0, 0.5f, 1, c);
    else quad(dirAt(az, el + 2), w * 1.3f, w * 0.32f, 0.5f, 0.5f, 1, 1, c);
  }
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  spriteIndexCount_ = static_cast<GLsizei>(idx.size());
}

// Draws the dome, then the sprites over it, without writing depth, so blended items drawn next are
// tested against opaque surfaces alone. The radius is the geometric mean of the clip distances:
// 0.1 and 1000 give 10.
void GlBackend::DrawSky(const CameraFrame& f, const Matrix4x4& viewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The dome sits between the planes whatever they are.
  const float radius = std::sqrt(std::max(1e-4f, f.camera ? f.camera->nearClipPlane * f.camera->farClipPlane : 100.0f));
  const Vector3 toSun = f.sunDirection * -1.0f;
  glUseProgram(sky_.id);
  glUniformMatrix4fv(sky_.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
  glUniform3f(sky_.cameraPos, f.position.x, f.position.y, f.position.z);
  glUniform1f(sky_.radius, radius);
  SetColor(sky_.skyTop, Linear(f.skyTop));
  SetColor(sky_.skyHorizon, Linear(f.skyHorizon));
  SetColor(sky_.skyBottom, Linear(f.skyBottom));
  Color glow = Linear(f.horizonGlow);
  glow.a = f.horizonGlow.a;
  SetColor(sky_.horizonGlow, glow);
  glUniform4f(sky_.sunDir, toSun.x, toSun.y, toSun.z, f.hasSun ? 1.0f : 0.0f);
  Color sun = f.sunColor;  // already linear
  SetColor(sky_.sunColor, sun);
  // In a blooming frame alpha is the bloom mask, and the sky adds nothing to it.
  glUniform1f(sky_.alpha, f.bloom ? 0.0f : 1.0f);
  glBindVertexArray(domeVao_);
  glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  // It binds and releases vertex arrays itself, so it runs before the sprite array is bound.
  UpdateSkySprites(f);
  if (spriteIndexCount_ > 0) {
    glEnable(GL_BLEND);
    // Premultiplied; alpha (the bloom mask) stays as the dome left it.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(skySprite_.id);
    glUniformMatrix4fv(skySprite_.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform3f(skySprite_.cameraPos, f.position.x, f.position.y, f.position.z);
    glUniform1f(skySprite_.radius, radius);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(skyAtlas_.get()));
    glBindVertexArray(spriteVao_);
    glDrawElements(GL_TRIANGLES, spriteIndexCount_, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
}

// The early return matters because the overlay, the end of the frame and readback each lead here.
// Afterwards frame_ may be another frame buffer, so callers read its fields after the call.
void GlBackend::PostProcess() {
  if (postDone_) return;
  postDone_ = true;
  // Bloom only when something glows: a frame without emissive surfaces skips its passes.
  const bool bloom = postBloom_ && frameHasGlow_, aa = postAa_;
  postBloom_ = postAa_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  const int w = frame_.width, h = frame_.height;
  if (bloom) {
    // Quarter sides, 320 x 180 for 1280 x 720, leave a sixteenth of the pixels to blur and make
    // the blur reach further on screen.
    const int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    EnsureTarget(bloomA_, qw, qh, false, false);
    EnsureTarget(bloomB_, qw, qh, false, false);
    const Program& down = Post(bloomDown_, gl::kBloomDownFragment, "bloom (down)");
    const Program& blur = Post(blur_, gl::kBlurFragment, "bloom (blur)");
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    glViewport(0, 0, qw, qh);
    glUseProgram(down.id);
    glUniform2f(down.texel, 1.0f / w, 1.0f / h);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(blur.id);
    // A blur split by axis: horizontal from A to B, then vertical from B back to A. Sampling a
    // texture while drawing into it is undefined, hence two targets. The result ends in bloomA_,
    // which the composite reads.
    for (int pass = 0; pass < 2; ++pass) {
      GpuTarget& dst = pass == 0 ? bloomB_ : bloomA_;
      GpuTarget& src = pass == 0 ? bloomA_ : bloomB_;
      glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
      glUniform2f(blur.dir, pass == 0 ? 1.0f / qw : 0.0f, pass == 0 ? 0.0f : 1.0f / qh);
      glBindTexture(GL_TEXTURE_2D, src.color);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      drawCalls_ += 1;
    }
    drawCalls_ += 1;
  }
  // The composite goes into a second frame buffer that then becomes the frame.
  EnsureTarget(post_, w, h, true, false);
  const Program& comp = Post(composite_[aa ? 1 : 0][bloom ? 1 : 0], gl::kCompositeFragment, "composite", aa, bloom);
  glBindFramebuffer(GL_FRAMEBUFFER, post_.fbo);
  glViewport(0, 0, w, h);
  glUseProgram(comp.id);
  glUniform2f(comp.texel, 1.0f / w, 1.0f / h);
  glUniform1f(comp.bloomStrength, 1.6f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom ? bloomA_.color : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame_.color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  // This exchanges names and sizes, not pixels. Overlay, readback and present go through frame_
  // and so get the composite.
  std::swap(frame_, post_);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
}

// Makes the full-size picture once per frame: upscale if the cameras drew reduced, then the post
// passes. Cameras must be finished by now, because resolved_ then stays true until the next
// BeginFrame.
void GlBackend::ResolveScene() {
  if (resolved_) {
    PostProcess();
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
  // Colour alone is copied: a blit may not filter depth linearly, and the passes after it do not
  // test depth. A scissor would cut the blit too, which is why DrawCamera switches it off.
  glBlitFramebuffer(0, 0, scaled_.width, scaled_.height, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  resolved_ = true;
  PostProcess();
}

void GlBackend::DrawOverlay(const Canvas2D& c) {
  // Resolving first keeps the overlay at full resolution and out of bloom and FXAA.
  ResolveScene();
  if (c.vertices().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.width, frame_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glUseProgram(overlay_.id);
  glUniform2f(overlay_.size, static_cast<float>(frame_.width), static_cast<float>(frame_.height));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertices().size() * sizeof(Canvas2D::Vertex)), c.vertices().data(),
               GL_STREAM_DRAW);
  const size_t quads = c.vertices().size() / 4;
  // The index pattern depends on the quad number alone, so it is rebuilt only when more quads turn
  // up than before. Growth is generous: 10 quads reserve 256, and 300 later reserve 768.
  if (quads > overlayIboQuads_) {
    size_t n = std::max(quads, overlayIboQuads_ * 2 + 256);
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
      uint32_t b = static_cast<uint32_t>(q * 4);
      uint32_t* d = &idx[q * 6];
      d[0] = b, d[1] = b + 1, d[2] = b + 2, d[3] = b, d[4] = b + 2, d[5] = b + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    overlayIboQuads_ = n;
  }
  glActiveTexture(GL_TEXTURE0);
  for (const Canvas2D::Batch& b : c.batches()) {
    if (b.vertexCount == 0) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<int>(std::floor(b.clip.x)), static_cast<int>(std::floor(b.clip.y)),
                std::max(0, static_cast<int>(std::ceil(b.clip.width))), std::max(0, static_cast<int>(std::ceil(b.clip.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.blend == Canvas2D::Blend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    // Four vertices stand for six indices. A batch of 12 vertices from vertex 8 draws 18 indices
    // from index 12, byte 48. Batches must start and end on whole quads.
    glDrawElements(GL_TRIANGLES, b.vertexCount / 4 * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstVertex / 4 * 6) * 4));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlBackend::EndFrame(bool present) {
  ResolveScene();
  if (!present) {
    // Nobody swaps an offscreen frame, and a swap is what flushes and throttles a
    // window's frames. Without it a software rasteriser keeps queuing whole frames faster
    // than its threads draw them (RSS grew ~0.9 MB a frame on llvmpipe with 2 threads), so
    // flush every frame and keep at most two in flight, as a swap chain would.
    GLsync& slot = inFlight_[frames_ % 2];
    if (slot) {
      // This is the fence from two frames ago. The wait lasts until that frame is drawn, but no
      // longer than a second, as the timeout is in nanoseconds.
      glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      glDeleteSync(slot);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    return;
  }
  // Frame buffer 0 is the window's back buffer. Both sides have the same size, so nearest
  // filtering copies pixel for pixel. Window::Swap then shows it.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadFrame(std::vector<Color32>& px, int& w, int& h) {
  // No frame has been started yet.
  if (!frame_.fbo) return false;
  ResolveScene();
  // Taken after ResolveScene, since the post passes may have swapped frame_.
  w = frame_.width;
  h = frame_.height;
  px.resize(static_cast<size_t>(w) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The frame is opaque; alpha carries blending leftovers, so report it as such.
  for (Color32& c : px) c.a = 255;
  return true;
}

// Copies a render texture's pixels from the GPU to its CPU array, bottom row first. The version
// stays as it is, because TextureId uses the GPU copy of a render target directly.
bool GlBackend::ReadRenderTexture(RenderTexture& rt) {
  GpuTarget& t = Target(rt);
  rt.pixels().resize(static_cast<size_t>(rt.width()) * rt.height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace

// The GL context must be current here. Null means the GL version was too low or a program failed
// to build, and Init has logged which.
std::unique_ptr<RenderBackend> CreateGlBackend() {
  auto b = std::make_unique<GlBackend>();
  if (!b->Init()) return nullptr;
  return b;
}

}  // namespace dj
