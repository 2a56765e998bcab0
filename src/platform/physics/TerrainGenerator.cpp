// TerrainGenerator: value-noise hills, slope and height layers, and the "terrains/" loader
// (installed at start-up).
#include "platform/physics/TerrainGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace dj {

namespace {

// Builds hill terrains from settings or from a resource path that encodes them. The loader
// installed at start-up hands paths to Load, which reads the text after '?' through Query into
// HillsSettings and passes those to Hills. Hills sums octaves of ValueNoise, stretches the result
// to 0..1, and only then derives layer weights, since they depend on the final heights. The noise
// rests on this hash of cell coordinates and seed; its arithmetic is unsigned so that overflow
// wraps predictably.
uint32_t Hash(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// Keeps the low 16 bits, so dividing by 65535 reaches both 0 and 1.
float Lattice(int x, int z, uint32_t seed) { return static_cast<float>(Hash(x, z, seed) & 0xffffu) / 65535.0f; }

// Smoothly interpolated lattice noise in 0..1.
float ValueNoise(float x, float z, uint32_t seed) {
  // Floor, unlike a plain cast, keeps the fraction in 0..1 for negative input: -0.25 falls in cell
  // -1 with fraction 0.75.
  const int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
  // Eases the fraction so the slope is zero at lattice points and neighbouring cells join without
  // a crease; 0.25 becomes 0.15625.
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  const float a = Lattice(x0, z0, seed), b = Lattice(x0 + 1, z0, seed), c = Lattice(x0, z0 + 1, seed), d = Lattice(x0 + 1, z0 + 1, seed);
  return (a * (1 - fx) + b * fx) * (1 - fz) + (c * (1 - fx) + d * fx) * fz;
}

float Smooth(float e0, float e1, float v) {
  const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// key=value pairs of a query; bad values warn once each.
class Query {
 public:
  // Splits at '&', then at the first '='. An item without '=' is stored with an empty value.
  Query(std::string_view path, std::string_view q) : path_(path) {
    while (!q.empty()) {
      const size_t amp = q.find('&');
      const std::string_view item = q.substr(0, amp);
      q = amp == std::string_view::npos ? std::string_view{} : q.substr(amp + 1);
      const size_t eq = item.find('=');
      items_.push_back({std::string(item.substr(0, eq)), eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1))});
    }
  }
  // Parses into a local array first, so a bad value leaves the caller's defaults untouched. That
  // array limits count to 3. "200,30" fails for count 3 because only two numbers are found.
  void Floats(const char* key, float* out, int count) {
    const std::string* v = Find(key);
    if (!v) return;
    float vals[3] = {};
    int n = 0;
    const char* p = v->data();
    const char* end = p + v->size();
    while (p < end && n < count) {
      auto [next, ec] = std::from_chars(p, end, vals[n]);
      if (ec != std::errc() || !std::isfinite(vals[n])) break;
      ++n;
      p = next;
      if (p < end && *p == ',') ++p;
    }
    if (n != count || p != end) return Bad(key, *v);
    std::copy(vals, vals + count, out);
  }
  void Int(const char* key, int& out, int lo, int hi) {
    const std::string* v = Find(key);
    if (!v) return;
    int x = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), x);
    // Out-of-range numbers are rejected rather than clamped, and the end check refuses trailing
    // text such as "65x".
    if (ec != std::errc() || p != v->data() + v->size() || x < lo || x > hi) return Bad(key, *v);
    out = x;
  }
  void ReportUnused() const {
    for (const auto& [k, v] : items_)
      if (!used(k)) Log::Warning("Physics", "'" + path_ + "': unknown terrain parameter '" + k + "'");
  }

 private:
  const std::string* Find(const char* key) {
    for (const auto& [k, v] : items_)
      if (k == key) {
        // Marked as used before the value is parsed, so a known key with a bad value is not
        // reported as unknown too. The first of several equal keys wins.
        used_.push_back(k);
        return &v;
      }
    return nullptr;
  }
  bool used(const std::string& k) const { return std::find(used_.begin(), used_.end(), k) != used_.end(); }
  void Bad(const char* key, const std::string& v) {
    Log::Warning("Physics", "'" + path_ + "': bad terrain parameter " + key + "=" + v + "; using the default");
  }
  std::string path_;
  std::vector<std::pair<std::string, std::string>> items_;
  std::vector<std::string> used_;
};

}  // namespace

std::unique_ptr<TerrainData> TerrainGenerator::Hills(const HillsSettings& s) {
  auto d = std::make_unique<TerrainData>();
  d->size = s.size;
  const int n = std::clamp(s.resolution, 2, 1025);
  d->SetHeightmapResolution(n);
  std::vector<float>& h = d->heights;
  const float rough = std::clamp(s.roughness, 0.0f, 1.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // About four hills across, then finer octaves.
      const float u = 4.0f * x / static_cast<float>(n - 1), v = 4.0f * z / static_cast<float>(n - 1);
      float sum = 0, amp = 1, total = 0, f = 1;
      for (int o = 0; o < 4; ++o) {
        // Each octave shifts the seed, so it draws on different lattice values from the others.
        sum += amp * ValueNoise(u * f, v * f, s.seed + static_cast<uint32_t>(o) * 101u);
        total += amp;
        amp *= rough;
        f *= 2;
      }
      // Dividing by the summed amplitudes keeps the value in 0..1. Roughness 0.5 gives 1 + 0.5 +
      // 0.25 + 0.125 = 1.875; roughness 0 leaves just the first octave.
      const float value = sum / total;
      h[static_cast<size_t>(z) * n + x] = value;
      lo = std::min(lo, value);
      hi = std::max(hi, value);
    }
  // Stretches the range actually reached: with lo 0.3 and hi 0.7, 0.5 stays 0.5 and 0.7 becomes 1.
  // A flat grid becomes 0 instead of dividing by zero.
  for (float& v : h) v = hi > lo ? (v - lo) / (hi - lo) : 0.0f;
  // Needed because the loops above wrote through the heights reference, which bypasses the
  // counter.
  d->MarkHeightsChanged();

  // Layers: sand low down, dirt on steep ground, grass elsewhere.
  d->SetAlphamapSize(n, n, 3);
  // Metres between samples: 200 m with 65 samples gives 3.125 m.
  const float cellX = s.size.x / static_cast<float>(n - 1), cellZ = s.size.z / static_cast<float>(n - 1);
  TerrainData::Alphamap block;
  block.width = block.height = n;
  block.layers = 3;
  block.weights.resize(static_cast<size_t>(n) * n * 3);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Neighbour indices are clamped because GetHeight returns 0 outside the grid, which would
      // look like a cliff along the border.
      const float hx = (d->GetHeight(std::min(x + 1, n - 1), z) - d->GetHeight(std::max(x - 1, 0), z)) * s.size.y / (2 * cellX);
      const float hz = (d->GetHeight(x, std::min(z + 1, n - 1)) - d->GetHeight(x, std::max(z - 1, 0))) * s.size.y / (2 * cellZ);
      const float slope = std::sqrt(hx * hx + hz * hz);
      // Works on normalised height: full sand up to 0.08, half at 0.14, none from 0.2.
      const float sand = 1 - Smooth(0.08f, 0.2f, d->GetHeight(x, z));
      // Dirt takes a share of what sand leaves, so grass cannot go negative and the three sum to
      // 1. Slope is rise over run, so 0.7 means 0.7 m up per metre.
      const float dirt = (1 - sand) * Smooth(0.35f, 0.7f, slope);
      float* w = &block.weights[(static_cast<size_t>(z) * n + x) * 3];
      w[0] = 1 - sand - dirt;
      w[1] = dirt;
      w[2] = sand;
    }
  d->SetAlphamaps(0, 0, block);
  return d;
}

std::unique_ptr<TerrainData> TerrainGenerator::Load(std::string_view path) {
  constexpr std::string_view kPrefix = "terrains/";
  if (path.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  std::string_view rest = path.substr(kPrefix.size());
  const size_t q = rest.find('?');
  const std::string_view shape = rest.substr(0, q);
  Query query(path, q == std::string_view::npos ? std::string_view{} : rest.substr(q + 1));
  if (shape != "hills")
    Log::Warning("Physics", "'" + std::string(path) + "': unknown terrain '" + std::string(shape) + "' (hills); using hills");
  HillsSettings s;
  float size[3] = {s.size.x, s.size.y, s.size.z};
  query.Floats("size", size, 3);
  // The minimum of 1 m keeps the horizontal sizes positive, as the slope and sampling divisions
  // need; height range may be 0, which gives flat ground.
  s.size = Vector3(std::max(size[0], 1.0f), std::max(size[1], 0.0f), std::max(size[2], 1.0f));
  query.Int("resolution", s.resolution, 2, 1025);
  int seed = static_cast<int>(s.seed);
  query.Int("seed", seed, 0, 1 << 30);
  s.seed = static_cast<uint32_t>(seed);
  query.Floats("roughness", &s.roughness, 1);
  // Must follow the last lookup, since a key counts as known only once it has been asked for.
  query.ReportUnused();
  auto d = Hills(s);
  d->SetName(std::string(path));
  return d;
}

namespace {
// The flag exists for its initialiser, whose side effect is to register the loader.
[[maybe_unused]] const bool kInstalled = [] {
  Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Asset> { return TerrainGenerator::Load(path); });
  return true;
}();
}  // namespace

}  // namespace dj
