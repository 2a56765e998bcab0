// GlBackend: GPU resources cached per engine object (meshes, textures, render targets),
// the shadow pass, opaque and transparent passes, the sky, the overlay and readback.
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
  GLint model = -1, viewProj = -1, normalMat = -1, mainTexST = -1, shadowVP = -1, color = -1, emission = -1,
        ambient = -1, mainTex = -1, shadowMap = -1, shadowSlot = -1, shadowTexel = -1,
        lightCount = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightParams = -1, fogColor = -1,
        fogParams = -1, cameraPos = -1, invViewProj = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1,
        size = -1, tex = -1;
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
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t version = 0;
  GLsizei indexCount = 0;
  size_t vboBytes = 0, iboBytes = 0;
  uint32_t generation = 0;
  bool warned = false;
};

struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  int width = 0, height = 0;
  uint32_t generation = 0;
  Texture::FilterMode filter = Texture::FilterMode::Bilinear;
  Texture::WrapMode wrap = Texture::WrapMode::Clamp;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  uint32_t generation = 0;
};

void SetColor(GLint loc, Color c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

/// The source with DJ_PIXEL_LIGHTS, DJ_TEXTURED and DJ_SHADOW defined after its #version line.
std::string WithDefines(const char* src, int pixelLights, bool textured, int shadow = 0) {
  std::string s(src);
  size_t eol = s.find('\n');
  s.insert(eol + 1, "#define DJ_PIXEL_LIGHTS " + std::to_string(pixelLights) + "\n#define DJ_TEXTURED " +
                        (textured ? "1" : "0") + "\n#define DJ_SHADOW " + std::to_string(shadow) + "\n");
  return s;
}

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
      const GLubyte* s = glGetString(e);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    vendor = str(GL_VENDOR);
    renderer = str(GL_RENDERER);
    version = str(GL_VERSION);
    memoryMB = -1;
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
  GpuTarget& Target(RenderTexture& rt);
  void EnsureTarget(GpuTarget& t, int w, int h, bool withDepth, bool depthTexture);
  void ResolveScene();
  void DrawItems(const CameraFrame& f, const std::vector<DrawItem>& items, bool transparent, const Matrix4x4& viewProj);
  void ShadowPass(const CameraFrame& f);
  /// True when the shadow map does not hold exactly what `f` would draw into it (light
  /// matrix, map size, or any caster's mesh, version or pose changed since it was drawn).
  bool ShadowMapStale(const CameraFrame& f);
  void DrawSky(const CameraFrame& f, const Matrix4x4& viewProj);
  void Purge();

  /// The lit program for a per-pixel light count, texturing and shadow filter (0 none,
  /// 1 one tap, 2 four taps), compiled on first use.
  const Program& Lit(int pixelLights, bool textured, int shadow);
  /// The unlit program (textured or not) and the shadow-depth one, compiled on first use:
  /// a cold start compiles only what its first frame draws.
  const Program& Unlit(bool textured);
  const Program& Depth();
  Program lit_[9][2][3], unlit_, unlitPlain_, depth_, sky_, overlay_;
  GLuint emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  size_t overlayIboQuads_ = 0;
  GpuTarget frame_, scaled_, shadow_;
  bool useScaled_ = false, resolved_ = true;
  bool software_ = false;  // llvmpipe and friends: see BeginFrame
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  std::unordered_map<uint32_t, GpuMesh> meshes_;      // by object slot
  std::unordered_map<uint32_t, GpuTexture> textures_;
  std::unordered_map<uint32_t, GpuTarget> targets_;
  int64_t frames_ = 0;
  int drawCalls_ = 0, triangles_ = 0;
  std::vector<uint8_t> staging_;
  std::vector<uint32_t> shadowKey_, shadowKeyNext_;  // what the shadow map was drawn from
};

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
               {&overlay_, gl::kOverlayVertex, gl::kOverlayFragment, "overlay"}};
  for (auto& p : progs) {
    p.p->id = Link(p.vs, p.fs, p.name);
    if (!p.p->id) return false;
    p.p->Resolve();
  }
  if (!Lit(0, true, 0).id) return false;
  if (const GLubyte* r = glGetString(GL_RENDERER)) {
    const std::string name(reinterpret_cast<const char*>(r));
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
      if (name.find(s) != std::string::npos) software_ = true;
  }
  glUseProgram(overlay_.id);
  glUniform1i(overlay_.tex, 0);
  glUseProgram(0);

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
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Canvas2D::Vertex), (void*)offsetof(Canvas2D::Vertex, color));
  glBindVertexArray(0);
  // Attributes a mesh lacks read these constants.
  glVertexAttrib3f(1, 0, 1, 0);
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glVertexAttrib2f(3, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}


const Program& GlBackend::Unlit(bool textured) {
  Program& p = textured ? unlit_ : unlitPlain_;
  if (p.id) return p;
  std::string vs = WithDefines(gl::kUnlitVertex, 0, textured), fs = WithDefines(gl::kUnlitFragment, 0, textured);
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

const Program& GlBackend::Lit(int pixelLights, bool textured, int shadow) {
  pixelLights = std::clamp(pixelLights, 0, 8);
  shadow = std::clamp(shadow, 0, 2);
  Program& p = lit_[pixelLights][textured ? 1 : 0][shadow];
  if (p.id) return p;
  auto withCount = [&](const char* src) { return WithDefines(src, pixelLights, textured, shadow); };
  std::string vs = withCount(gl::kLitVertex), fs = withCount(gl::kLitFragment);
  p.id = Link(vs.c_str(), fs.c_str(), "lit");
  if (!p.id) return lit_[0][1][0];  // keeps drawing with whatever compiled (or nothing)
  p.Resolve();
  glUseProgram(p.id);
  glUniform1i(p.mainTex, 0);
  glUniform1i(p.shadowMap, 1);
  return p;
}

GlBackend::~GlBackend() {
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
  for (Program* p : {&unlit_, &depth_, &sky_, &overlay_})
    if (p->id) glDeleteProgram(p->id);
  for (auto& row : lit_)
    for (auto& col : row)
      for (Program& p : col)
        if (p.id) glDeleteProgram(p.id);
  if (unlitPlain_.id) glDeleteProgram(unlitPlain_.id);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayIbo_);
}

void GlBackend::EnsureTarget(GpuTarget& t, int w, int h, bool withDepth, bool depthTexture) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (t.fbo && t.width == w && t.height == h) return;
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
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
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // Beyond the map everything reads lit.
      const float border[4] = {1, 1, 1, 1};
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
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
  EnsureTarget(t, rt.width(), rt.height(), rt.depthBits() > 0, false);
  return t;
}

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
    const bool sameSize = !fresh && g.width == tex->width() && g.height == tex->height();
    const int y0 = tex->dirtyRowBegin(), y1 = tex->dirtyRowEnd();
    if (sameSize && y1 > y0) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, tex->width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                      tex->pixels().data() + static_cast<size_t>(y0) * tex->width());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   tex->pixels().data());
    }
    const bool mips = tex->filterMode == Texture::FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    tex->ClearDirtyRows();
    g.version = tex->version();
    g.width = tex->width();
    g.height = tex->height();
    fresh = true;
  }
  if (fresh || g.filter != tex->filterMode || g.wrap != tex->wrapMode) {
    GLint mag = tex->filterMode == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = tex->filterMode == Texture::FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : mag;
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

GpuMesh* GlBackend::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.slot()];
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
  if (total > g.vboBytes || mesh.dynamic) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), p, usage);
    g.vboBytes = total;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total), p);
  }
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  auto attr = [&](GLuint loc, bool on, GLint comps, GLenum type, GLboolean norm, size_t offset) {
    if (on) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, comps, type, norm, 0, reinterpret_cast<void*>(offset));
    } else {
      glDisableVertexAttribArray(loc);
    }
  };
  attr(1, hasN, 3, GL_FLOAT, GL_FALSE, posB);
  attr(2, hasC, 4, GL_UNSIGNED_BYTE, GL_TRUE, posB + nrmB);
  attr(3, hasUv, 2, GL_FLOAT, GL_FALSE, posB + nrmB + colB);
  // Indices: drop triangles that name vertices past the end (never read out of range).
  const std::vector<int>& tris = mesh.triangles;
  std::vector<uint32_t> idx;
  idx.reserve(tris.size());
  bool dropped = false;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) {
      dropped = true;
      continue;
    }
    idx.insert(idx.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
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

void GlBackend::BeginFrame(int width, int height, float resolutionScale) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // A software rasteriser pays about as much for the filtered upscale of a reduced 3D
  // frame as it saves on shading (llvmpipe, 1280x720: ~10 ms either way), so it always
  // draws at full size: the same speed, a sharper image.
  scale_ = software_ ? 1.0f : std::clamp(resolutionScale, 0.25f, 1.0f);
  EnsureTarget(frame_, width_, height_, true, false);
  useScaled_ = scale_ < 0.999f;
  if (useScaled_)
    EnsureTarget(scaled_, std::max(1, static_cast<int>(width_ * scale_)), std::max(1, static_cast<int>(height_ * scale_)), true, false);
  resolved_ = !useScaled_;
  drawCalls_ = triangles_ = 0;
  // The frame starts black so regions no camera covers are defined.
  GpuTarget& scene = useScaled_ ? scaled_ : frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, scene.width, scene.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (useScaled_) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (++frames_ % 120 == 0) Purge();
}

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

bool GlBackend::ShadowMapStale(const CameraFrame& f) {
  std::vector<uint32_t>& k = shadowKeyNext_;
  k.clear();
  auto addFloats = [&](const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      uint32_t u;
      std::memcpy(&u, &v[i], 4);
      k.push_back(u);
    }
  };
  k.push_back(static_cast<uint32_t>(f.shadowResolution));
  k.push_back(f.softShadows ? 1 : 0);
  addFloats(&f.shadowViewProjection.m[0][0], 16);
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
}

void GlBackend::DrawItems(const CameraFrame& f, const std::vector<DrawItem>& items, bool transparent,
                          const Matrix4x4& viewProj) {
  const Program* current = nullptr;
  float fogParams[4] = {f.fogDensity, f.fogStart, 1.0f / std::max(1e-3f, f.fogEnd - f.fogStart),
                        f.fog ? f.fogMode + 1.0f : 0.0f};
  auto useProgram = [&](const Program& p) {
    if (current == &p) return;
    current = &p;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    if (p.fogParams >= 0) {
      glUniform4fv(p.fogParams, 1, fogParams);
      SetColor(p.fogColor, f.fogColor);
      glUniform3f(p.cameraPos, f.position.x, f.position.y, f.position.z);
    }
    if (&p != &unlit_ && &p != &unlitPlain_) {
      SetColor(p.ambient, f.ambient);
      glUniformMatrix4fv(p.shadowVP, 1, GL_FALSE, &f.shadowViewProjection.m[0][0]);
      glUniform1f(p.shadowTexel, 1.0f / std::max(1, f.shadowResolution));
    }
  };
  int sunIndex = -1;
  if (f.shadows)
    for (int i = 0; i < static_cast<int>(f.lights.size()); ++i)
      if (f.lights[i].type == 0) {
        sunIndex = i;
        break;
      }
  int cullState = -1;  // 0 off, 1 back faces culled with CW fronts, 2 with CCW fronts
  Material::RenderMode blendState = Material::RenderMode::Opaque;
  if (transparent) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  float lp[32], ld[32], lc[32], lpar[32];
  for (const DrawItem& it : items) {
    const Material& m = *it.material;
    GpuMesh* g = Upload(*it.mesh);
    if (!g->indexCount) continue;
    const bool isLit = m.shader == Material::Shader::Lit;
    Texture* tex = m.mainTexture();
    int slot = -1;
    for (int i = 0; i < it.pixelLightCount; ++i)
      if (it.lights[i] == sunIndex && it.receiveShadows) slot = i;
    const int shadowMode = slot < 0 ? 0 : (f.softShadows ? 2 : 1);
    const Program& p = isLit ? Lit(it.pixelLightCount, tex != nullptr, shadowMode) : Unlit(tex != nullptr);
    useProgram(p);
    if (transparent && (blendState != m.renderMode || blendState == Material::RenderMode::Opaque)) {
      if (m.renderMode == Material::RenderMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      blendState = m.renderMode;
    }
    // A mirrored model matrix turns the winding around, as does a mirrored camera.
    const Matrix4x4& mm = it.model;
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
    SetColor(p.color, m.color());
    SetColor(p.emission, m.emission());
    Vector2 off = m.GetTextureOffset("_MainTex"), sc = m.GetTextureScale("_MainTex");
    glUniform4f(p.mainTexST, sc.x, sc.y, off.x, off.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(tex));
    if (isLit) {
      Matrix4x4 inv = mm.inverse();
      // Normal matrix: transpose of the inverse's upper 3x3 (column-major upload).
      float nm[9] = {inv(0, 0), inv(0, 1), inv(0, 2), inv(1, 0), inv(1, 1), inv(1, 2), inv(2, 0), inv(2, 1), inv(2, 2)};
      glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
      for (int i = 0; i < it.lightCount; ++i) {
        const DrawLight& l = f.lights[it.lights[i]];
        // Directional lights sit at infinity: (-direction, 0); see the shader's formula.
        if (l.type == 0) lp[i * 4 + 0] = -l.direction.x, lp[i * 4 + 1] = -l.direction.y, lp[i * 4 + 2] = -l.direction.z, lp[i * 4 + 3] = 0;
        else lp[i * 4 + 0] = l.position.x, lp[i * 4 + 1] = l.position.y, lp[i * 4 + 2] = l.position.z, lp[i * 4 + 3] = 1;
        ld[i * 4 + 0] = l.direction.x, ld[i * 4 + 1] = l.direction.y, ld[i * 4 + 2] = l.direction.z, ld[i * 4 + 3] = 0;
        lc[i * 4 + 0] = l.color.r, lc[i * 4 + 1] = l.color.g, lc[i * 4 + 2] = l.color.b, lc[i * 4 + 3] = 1;
        const bool spot = l.type == 2;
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
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += g->indexCount / 3;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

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
    s = useScaled_ ? static_cast<float>(scaled_.width) / width_ : 1.0f;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  int vx = static_cast<int>(std::lround(f.viewport.x * s)), vy = static_cast<int>(std::lround(f.viewport.y * s));
  int vw = std::max(1, static_cast<int>(std::lround(f.viewport.width * s)));
  int vh = std::max(1, static_cast<int>(std::lround(f.viewport.height * s)));
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Matrix4x4 viewProj = f.projection * f.view;
  switch (f.clear) {
    case Camera::ClearFlags::SolidColor:
      glClearColor(f.background.r, f.background.g, f.background.b, f.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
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

void GlBackend::DrawSky(const CameraFrame& f, const Matrix4x4& viewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(sky_.id);
  Matrix4x4 inv = viewProj.inverse();
  glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, &inv.m[0][0]);
  glUniform3f(sky_.cameraPos, f.position.x, f.position.y, f.position.z);
  SetColor(sky_.skyTop, f.skyTop);
  SetColor(sky_.skyHorizon, f.skyHorizon);
  SetColor(sky_.skyBottom, f.skyBottom);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void GlBackend::ResolveScene() {
  if (resolved_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
  glBlitFramebuffer(0, 0, scaled_.width, scaled_.height, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  resolved_ = true;
}

void GlBackend::DrawOverlay(const Canvas2D& c) {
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
  if (!present) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadFrame(std::vector<Color32>& px, int& w, int& h) {
  if (!frame_.fbo) return false;
  ResolveScene();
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

bool GlBackend::ReadRenderTexture(RenderTexture& rt) {
  GpuTarget& t = Target(rt);
  rt.pixels().resize(static_cast<size_t>(rt.width()) * rt.height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend() {
  auto b = std::make_unique<GlBackend>();
  if (!b->Init()) return nullptr;
  return b;
}

}  // namespace dj
