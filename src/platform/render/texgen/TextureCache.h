// TextureCache: generated texture pixels kept on disk between runs, so a texture is
// painted once per machine and later starts only read it back. One file per texture,
// keyed by name, size, seed and the painter's version; a file that is short, corrupt or
// of another size is ignored (one warning) and the texture is painted again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math/Color.h"

namespace dj::texgen {

class TextureCache {
 public:
  /// The cache folder: DJ_TEXTURE_CACHE if set ("" or "off": no disk cache), else
  /// $XDG_CACHE_HOME/djdrive/textures, else ~/.cache/djdrive/textures.
  static const std::string& directory();
  /// Overrides the folder (tests); an empty path turns the disk cache off.
  static void SetDirectory(std::string dir);
  static bool enabled() { return !directory().empty(); }

  /// "<dir>/<name>-<size>-s<seed>-v<version>.djtex"; empty when the cache is off.
  static std::string FileFor(std::string_view name, int size, uint32_t seed, uint32_t version);

  /// Reads size² pixels from `file` into `pixels`. A missing file returns false quietly;
  /// a short, corrupt or mismatched one logs one warning naming the file and returns false.
  static bool Read(const std::string& file, int size, std::vector<Color32>& pixels);
  /// Writes the pixels (through a temporary file and a rename, so a reader never sees half
  /// a file). Failure logs one warning and returns false; the game carries on uncached.
  static bool Write(const std::string& file, int size, const std::vector<Color32>& pixels);
};

}  // namespace dj::texgen
