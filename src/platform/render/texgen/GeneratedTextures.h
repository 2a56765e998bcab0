// GeneratedTextures: the game's tileable surface textures (asphalt, grass, metal, ...),
// painted by our own code on first use, kept in the disk TextureCache and shared through
// Resources as "generated/textures/<Name>" (normal maps: "<Name>_Normal"). Every texture
// is deterministic for its seed, states its size, repeats without a seam (except Chrome,
// a reflection mapped once) and is filtered with mipmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace dj {

class GeneratedTextures {
 public:
  static constexpr uint32_t kDefaultSeed = 1;

  struct Info {
    std::string name;     ///< "Asphalt", "Asphalt_Normal", ...
    int size = 256;       ///< width = height in pixels (the budget)
    uint32_t version = 1; ///< bumped whenever the painter's output changes (cache key)
    bool tiles = true;    ///< repeats seamlessly in u and v
    bool normalMap = false;
  };
  /// Every texture name with its size, in a fixed order.
  static const std::vector<Info>& List();
  /// The entry for a name, or null.
  static const Info* Find(std::string_view name);

  /// Paints a texture without any cache (tests, tools). size 0: the listed size; other sizes
  /// (powers of two from 16) give the same pattern with less detail. Unknown name: null.
  static std::unique_ptr<Texture> Generate(std::string_view name, uint32_t seed = kDefaultSeed, int size = 0);
  /// Like Generate at the listed size, but read from the disk cache when a valid file is
  /// there, and written to it otherwise (with its normal map or colour sibling).
  static std::unique_ptr<Texture> Make(std::string_view name, uint32_t seed = kDefaultSeed);
  /// The shared asset "generated/textures/<name>", made on first use; null when unknown.
  static Texture* Get(std::string_view name);
  /// Caps the size Make paints and reads (0: none), e.g. 32 for quick tests or a low-memory
  /// run. Applies to textures made afterwards; the cache keys by the size used.
  static void SetSizeCap(int maxSize);
  /// The size Make uses for a listed texture under the current cap; 0 when unknown.
  static int SizeFor(std::string_view name);

  /// Counters since start (or ResetStats), for logs and measurements.
  struct Stats {
    int painted = 0;       ///< textures painted (cache misses; a sibling counts too)
    int cacheHits = 0;     ///< textures read back from disk
    double paintMs = 0;    ///< wall time spent painting
    double readMs = 0;     ///< wall time spent reading cache files
  };
  static const Stats& stats();
  static void ResetStats();
};

}  // namespace dj
