// KitLoader: parsing "kit/<shape>?k=v&..." into builder settings.
#include "platform/render/modeling/KitLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/modeling/Loft.h"
#include "platform/render/modeling/Primitives.h"

namespace dj {

namespace {

// Turns a kit path into a mesh. KitLoader::Build splits off the shape name and hands the query to
// Params, which stores it as text; the shape's builder then reads typed values by key into a
// settings struct and passes that to Primitives or Extrude. Reading a key also marks it as known,
// so unused keys can be reported only after the builder has run. Bad input is logged and replaced
// by a usable value, so a typo in a scene still yields a mesh. A static initialiser at the end
// registers the loader with Resources.
std::string Num(float v) {
  char buf[32];
  // to_chars writes the shortest text that reads back as the same float, so a log line shows 0.1
  // and not 0.100000.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Accepts a number only if it fills the whole text apart from outer spaces, so "1.5m" fails. The
// isfinite test is needed because from_chars also reads "inf" and "nan".
bool ParseFloat(std::string_view s, float& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// The query of one kit path: reads each key once, logs bad values and, at the end, keys
// nobody asked for.
class Params {
 public:
  // Splits the query at '&' and each item at its first '='. Empty items, as in "a=1&&b=2", are
  // skipped, and a repeated key keeps its last value. A key without '=' is logged here and not
  // stored, so ReportUnused does not log it again; "key=" is stored as empty text and judged when
  // it is read.
  Params(std::string_view path, std::string_view query) : path_(path) {
    while (!query.empty()) {
      const size_t amp = query.find('&');
      std::string_view item = query.substr(0, amp);
      query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
      if (item.empty()) continue;
      const size_t eq = item.find('=');
      std::string key(item.substr(0, eq));
      std::string value(eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1));
      if (eq == std::string_view::npos) Bad(key, "has no value");
      else values_[key] = value;
    }
  }

  // Text that is no number gives the default, while a number out of range gives the nearest limit:
  // -2 with a lower limit of 0.001 becomes 0.001. The default itself is returned without a range
  // check.
  float Float(const char* key, float def, float lo, float hi) {
    auto it = Take(key);
    if (!it) return def;
    float v;
    if (!ParseFloat(*it, v)) {
      Bad(key, "'" + *it + "' is not a number; using " + Num(def));
      return def;
    }
    if (v < lo || v > hi) {
      const float c = std::clamp(v, lo, hi);
      Bad(key, Num(v) + " is outside " + Num(lo) + ".." + Num(hi) + "; using " + Num(c));
      return c;
    }
    return v;
  }

  // Parses through float, so "3.0" and "1e2" count as whole numbers, while "2.5" gives the default
  // and is not rounded.
  int Int(const char* key, int def, int lo, int hi) {
    auto it = Take(key);
    if (!it) return def;
    float v;
    if (!ParseFloat(*it, v) || v != std::floor(v)) {
      Bad(key, "'" + *it + "' is not a whole number; using " + std::to_string(def));
      return def;
    }
    // Checked before the cast to int, since converting a float that int cannot hold is undefined
    // behaviour.
    if (v < lo || v > hi) {
      const int c = static_cast<int>(std::clamp<float>(v, lo, hi));
      Bad(key, *it + " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(c));
      return c;
    }
    return static_cast<int>(v);
  }

  // The match is case-sensitive: "True" is logged and gives the default.
  bool Bool(const char* key, bool def) {
    auto it = Take(key);
    if (!it) return def;
    if (*it == "1" || *it == "true" || *it == "yes") return true;
    if (*it == "0" || *it == "false" || *it == "no") return false;
    Bad(key, "'" + *it + "' is not 0/1 or true/false; using " + (def ? "true" : "false"));
    return def;
  }

  /// "x,y,z" (one number sets all three).
  Vector3 Vec3(const char* key, Vector3 def, float lo, float hi) {
    auto it = Take(key);
    if (!it) return def;
    std::vector<float> parts;
    std::string_view s = *it;
    bool ok = true;
    // One component per pass, ending at the last comma or the first bad part. "1,2," fails because
    // the text after its final comma is empty.
    while (ok) {
      const size_t comma = s.find(',');
      float v;
      ok = ParseFloat(s.substr(0, comma), v);
      if (ok) parts.push_back(v);
      if (comma == std::string_view::npos) break;
      s = s.substr(comma + 1);
    }
    // Two numbers are as wrong as four; only one or three have a clear meaning.
    if (!ok || (parts.size() != 1 && parts.size() != 3)) {
      Bad(key, "'" + *it + "' is not x,y,z; using " + Num(def.x) + "," + Num(def.y) + "," + Num(def.z));
      return def;
    }
    if (parts.size() == 1) parts = {parts[0], parts[0], parts[0]};
    Vector3 v{parts[0], parts[1], parts[2]}, c{std::clamp(v.x, lo, hi), std::clamp(v.y, lo, hi), std::clamp(v.z, lo, hi)};
    if (!(c == v)) Bad(key, "'" + *it + "' is outside " + Num(lo) + ".." + Num(hi) + "; using " + Num(c.x) + "," + Num(c.y) + "," + Num(c.z));
    return c;
  }

  /// "RRGGBB" or "#RRGGBB" (optionally with AA), or "r,g,b[,a]" in 0..1.
  Color Colour(const char* key, Color def) {
    auto it = Take(key);
    if (!it) return def;
    std::string_view s = *it;
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    // The comma test matters because a list can have the same length as a hex code: "1,0,.5" is
    // six characters long.
    if ((s.size() == 6 || s.size() == 8) && s.find(',') == std::string_view::npos) {
      unsigned value = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
      if (ec == std::errc() && end == s.data() + s.size()) {
        // Six digits carry no alpha, so they move up one byte and get an opaque one: FF8000
        // becomes FF8000FF.
        if (s.size() == 6) value = (value << 8) | 0xFF;
        return Color::FromBytes((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
      }
    }
    // Hex text that failed to parse also lands here and is rejected as a list. A component outside
    // 0..1 rejects the whole colour, unlike Vec3, which clamps.
    std::vector<float> parts;
    bool ok = true;
    while (ok) {
      const size_t comma = s.find(',');
      float v;
      ok = ParseFloat(s.substr(0, comma), v) && v >= 0 && v <= 1;
      if (ok) parts.push_back(v);
      if (comma == std::string_view::npos) break;
      s = s.substr(comma + 1);
    }
    if (ok && (parts.size() == 3 || parts.size() == 4)) return Color(parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.0f);
    Bad(key, "'" + *it + "' is not RRGGBB or r,g,b in 0..1; using white");
    return def;
  }

  /// The settings every builder shares.
  void Common(KitSettings& s) {
    // The current fields serve as defaults, so an absent key leaves the settings as they were.
    s.vertexBudget = Int("budget", s.vertexBudget, 3, 200000);
    s.uvTile = Float("uv", s.uvTile, 0.001f, 10000);
    s.smoothAngle = Float("smooth", s.smoothAngle, 0, 180);
    s.color = Colour("color", s.color);
  }

  /// Logs the keys no builder read.
  void ReportUnused(std::string_view shape) {
    for (const auto& [k, v] : values_)
      if (!used_.count(k)) Bad(k, "is not a parameter of '" + std::string(shape) + "'; ignored");
  }

 private:
  // Marks the key even when the query lacks it, then returns its text or null. The pointer stays
  // valid because values_ does not change after construction.
  const std::string* Take(const char* key) {
    used_[key] = true;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  void Bad(const std::string& key, const std::string& what) {
    Log::Warning("Modeling", "'" + path_ + "': parameter '" + key + "' " + what);
  }

  std::string path_;
  std::map<std::string, std::string> values_;
  std::map<std::string, bool> used_;
};

std::unique_ptr<Mesh> BuildBox(Params& p, bool rounded) {
  BoxSettings s;
  s.size = p.Vec3("size", {1, 1, 1}, 0.001f, 10000);
  // The two box shapes differ only in this default, so "box?radius=0.1" and "roundedbox" build
  // with the same radius.
  s.radius = p.Float("radius", rounded ? 0.1f : 0.0f, 0, 5000);
  s.segments = p.Int("segments", s.segments, 1, 32);
  s.cellSize = p.Float("cell", s.cellSize, 0, 10000);
  p.Common(s);
  return Primitives::Box(s);
}

std::unique_ptr<Mesh> BuildCylinder(Params& p, const char* kind) {
  CylinderSettings s;
  const bool cone = std::string_view(kind) == "cone", tube = std::string_view(kind) == "tube";
  s.radius = p.Float("radius", s.radius, 0.001f, 10000);
  s.topRadius = cone ? p.Float("top", 0, 0, 10000) : p.Float("top", -1, -1, 10000);
  s.height = p.Float("height", s.height, 0.001f, 10000);
  // Read after radius, which sets both default and limit: a tube of radius 0.5 gets 0.35 and
  // allows up to 0.499. The max keeps the upper limit from dropping below 0, which std::clamp
  // requires.
  s.innerRadius = p.Float("inner", tube ? s.radius * 0.7f : 0.0f, 0, std::max(0.0f, s.radius - 0.001f));
  s.segments = p.Int("segments", s.segments, 3, 512);
  s.heightSegments = p.Int("rings", s.heightSegments, 1, 256);
  s.capRings = p.Int("caprings", s.capRings, 1, 64);
  s.capped = p.Bool("capped", s.capped);
  p.Common(s);
  return Primitives::Cylinder(s);
}

std::unique_ptr<Mesh> BuildSphere(Params& p) {
  SphereSettings s;
  s.radius = p.Float("radius", s.radius, 0.001f, 10000);
  s.rings = p.Int("rings", s.rings, 2, 256);
  s.segments = p.Int("segments", s.segments, 3, 512);
  p.Common(s);
  return Primitives::Sphere(s);
}

std::unique_ptr<Mesh> BuildTorus(Params& p) {
  TorusSettings s;
  s.radius = p.Float("radius", s.radius, 0.001f, 10000);
  // A tube thicker than the ring radius would cross itself at the centre. The default needs its
  // own min because Float does not clamp defaults.
  s.tubeRadius = p.Float("tube", std::min(s.tubeRadius, s.radius), 0.001f, s.radius);
  s.segments = p.Int("segments", s.segments, 3, 512);
  s.sides = p.Int("sides", s.sides, 3, 256);
  p.Common(s);
  return Primitives::Torus(s);
}

std::unique_ptr<Mesh> BuildPlane(Params& p) {
  PlaneSettings s;
  s.width = p.Float("width", s.width, 0.001f, 100000);
  s.length = p.Float("length", s.length, 0.001f, 100000);
  s.cellSize = p.Float("cell", s.cellSize, 0, 100000);
  p.Common(s);
  return Primitives::Plane(s);
}

// A wedge rising along +z from 0 to `height` over `length`, `width` wide, base at y 0.
std::unique_ptr<Mesh> BuildRamp(Params& p) {
  const float w = p.Float("width", 4, 0.001f, 10000), l = p.Float("length", 6, 0.001f, 10000), h = p.Float("height", 1.5f, 0.001f, 10000);
  ExtrudeSettings s;
  s.depth = w;
  // A quarter of the smallest side at most: 4 by 6 by 1.5 allows 0.375.
  s.bevel = p.Float("bevel", 0, 0, std::min({w, l, h}) * 0.25f);
  s.bevelSegments = p.Int("segments", 2, 1, 16);
  p.Common(s);
  // Side outline in (-z, y); turned a quarter about y the extrusion axis becomes x.
  s.outline = {{l * 0.5f, 0}, {-l * 0.5f, 0}, {-l * 0.5f, h}};
  std::unique_ptr<Mesh> m = Extrude::Build(s);
  // A pure rotation, so triangle winding stays valid. With length 6 the tall edge at x -3 lands at
  // z 3, which makes the ramp rise along +z.
  for (Vector3& v : m->vertices) v = {v.z, v.y, -v.x};
  for (Vector3& n : m->normals) n = {n.z, n.y, -n.x};
  // w holds the handedness, which a rotation does not change.
  for (Vector4& t : m->tangents) t = {t.z, t.y, -t.x, t.w};
  // The vertices have moved since Extrude::Build, so earlier bounds would no longer fit.
  m->RecalculateBounds();
  m->SetName("Ramp");
  return m;
}

// A rounded panel (signs, boards): a rounded rectangle extruded with soft edges.
std::unique_ptr<Mesh> BuildPanel(Params& p) {
  const float w = p.Float("width", 2, 0.001f, 10000), h = p.Float("height", 1, 0.001f, 10000);
  ExtrudeSettings s;
  s.depth = p.Float("depth", 0.1f, 0.001f, 10000);
  const float r = p.Float("radius", std::min(w, h) * 0.1f, 0, std::min(w, h) * 0.5f);
  s.outline = Outline::RoundedRect(w, h, r, p.Int("corner", 4, 0, 32));
  // The default also stays within the corner radius, so square corners (radius=0) get no bevel
  // unless one is asked for.
  s.bevel = p.Float("bevel", std::min(s.depth * 0.3f, r), 0, s.depth * 0.5f);
  s.bevelSegments = p.Int("segments", 2, 1, 16);
  p.Common(s);
  std::unique_ptr<Mesh> m = Extrude::Build(s);
  m->SetName("Panel");
  return m;
}

// A loudspeaker cone with its rim and magnet, facing +y (a lathe).
std::unique_ptr<Mesh> BuildSpeaker(Params& p) {
  // Depth defaults to half the radius, and the profile below is written in fractions of both, so
  // the shape scales with them.
  const float r = p.Float("radius", 0.3f, 0.01f, 100), d = p.Float("depth", r * 0.5f, 0.001f, 100);
  LatheSettings s;
  s.segments = p.Int("segments", 32, 3, 512);
  p.Common(s);
  // Solid on the left, bottom to top: magnet, back of the cone, rim, the cone's face, dust cap.
  s.profile = {{0, -d},           {r * 0.3f, -d},       {r * 0.3f, -d * 0.7f}, {r * 0.95f, -d * 0.1f}, {r, 0},
               {r, d * 0.08f},    {r * 0.88f, d * 0.1f}, {r * 0.82f, d * 0.02f}, {r * 0.25f, -d * 0.6f}, {r * 0.2f, -d * 0.5f},
               {r * 0.1f, -d * 0.42f}, {0, -d * 0.4f}};
  std::unique_ptr<Mesh> m = Primitives::Lathe(s);
  m->SetName("Speaker");
  return m;
}

}  // namespace

std::unique_ptr<Mesh> KitLoader::Build(std::string_view path, bool requirePrefix) {
  std::string_view rest = path;
  // substr stops at the end of a short path, so paths under four characters simply fail the
  // comparison.
  if (rest.substr(0, 4) == "kit/") rest.remove_prefix(4);
  else if (requirePrefix) return nullptr;
  const size_t q = rest.find('?');
  const std::string shape(rest.substr(0, q));
  Params p(path, q == std::string_view::npos ? std::string_view{} : rest.substr(q + 1));
  std::unique_ptr<Mesh> m;
  if (shape == "box") m = BuildBox(p, false);
  else if (shape == "roundedbox") m = BuildBox(p, true);
  else if (shape == "cylinder" || shape == "cone" || shape == "tube") m = BuildCylinder(p, shape.c_str());
  else if (shape == "sphere") m = BuildSphere(p);
  else if (shape == "torus") m = BuildTorus(p);
  else if (shape == "plane") m = BuildPlane(p);
  else if (shape == "ramp") m = BuildRamp(p);
  else if (shape == "panel") m = BuildPanel(p);
  else if (shape == "speaker") m = BuildSpeaker(p);
  // Returns before ReportUnused, so an unknown shape does not also log each of its keys as unused.
  if (!m) {
    Log::Warning("Modeling", "'" + std::string(path) + "': unknown kit shape '" + shape +
                                 "' (box, roundedbox, cylinder, cone, tube, sphere, torus, plane, ramp, panel, speaker); using a 1 m box");
    return Primitives::Box();
  }
  p.ReportUnused(shape);
  return m;
}

void KitLoader::InstallResourceLoader() {
  // A function-local static is initialised once, even with concurrent callers, so repeated calls
  // add a single loader.
  static const bool installed = [] {
    // The prefix is required here so that paths outside "kit/" yield null and not the fallback
    // box.
    Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Asset> { return Build(path, true); });
    return true;
  }();
  (void)installed;
}

namespace {
// Installed with the render module, before any scene can name a kit mesh.
[[maybe_unused]] const bool kInstalled = (KitLoader::InstallResourceLoader(), true);
}  // namespace

}  // namespace dj
