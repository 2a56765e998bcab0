// TextureCache: a small header (magic, size, checksum) followed by the raw RGBA8 rows.
#include "platform/render/texgen/TextureCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace dj::texgen {

namespace {
// Stores one texture's pixels per file and loads them back only when everything about the file
// matches the request. FileFor builds the path that callers hand to Read and Write, and an empty
// path, meaning the cache is off, makes both return false quietly. The folder lives in one
// process-wide State, resolved on first use unless SetDirectory fills it earlier.
constexpr char kMagic[4] = {'D', 'J', 'T', 'X'};
// Magic at byte 0, width at 4, height at 8, checksum at 12, pixels from 16.
constexpr size_t kHeader = 16;  // magic, width, height, FNV-1a of the pixel bytes
static_assert(sizeof(Color32) == 4, "cache files hold packed RGBA8 pixels");

// `set` separates "not resolved yet" from "resolved to empty", so a disabled cache does not read
// the environment again on each call.
struct State {
  bool set = false;
  std::string dir;
};
State& St() {
  static State s;
  return s;
}

uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Low byte first whatever the host's byte order: 256 is stored as 0, 1, 0, 0.
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The top byte is cast before shifting because it would otherwise be a signed int, and values from
// 128 up would reach its sign bit.
uint32_t GetU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string DefaultDirectory() {
  if (const char* env = std::getenv("DJ_TEXTURE_CACHE")) {
    std::string v = env;
    return v == "off" ? std::string() : v;
  }
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/djdrive/textures";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/djdrive/textures";
  return {};
}
}  // namespace

const std::string& TextureCache::directory() {
  State& s = St();
  if (!s.set) {
    s.dir = DefaultDirectory();
    s.set = true;
  }
  return s.dir;
}

void TextureCache::SetDirectory(std::string dir) {
  St().dir = std::move(dir);
  St().set = true;
}

std::string TextureCache::FileFor(std::string_view name, int size, uint32_t seed, uint32_t version) {
  if (!enabled()) return {};
  return directory() + "/" + std::string(name) + "-" + std::to_string(size) + "-s" + std::to_string(seed) + "-v" +
         std::to_string(version) + ".djtex";
}

bool TextureCache::Read(const std::string& file, int size, std::vector<Color32>& pixels) {
  if (file.empty() || size <= 0) return false;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  const size_t bytes = static_cast<size_t>(size) * size * 4;
  // One spare byte lets a single read detect an overlong file: for size 2 the buffer holds 33
  // bytes, and only a count of exactly 32 passes.
  std::vector<uint8_t> buf(kHeader + bytes + 1);
  const size_t got = std::fread(buf.data(), 1, buf.size(), f);
  std::fclose(f);
  const char* problem = nullptr;
  // Length is tested first because the later checks index the header and pixels. `pixels` stays
  // untouched until all of them pass.
  if (got != kHeader + bytes) problem = got < kHeader + bytes ? "short file" : "longer than its header says";
  else if (std::memcmp(buf.data(), kMagic, 4) != 0) problem = "not a texture cache file";
  else if (GetU32(&buf[4]) != static_cast<uint32_t>(size) || GetU32(&buf[8]) != static_cast<uint32_t>(size))
    problem = "wrong size";
  else if (GetU32(&buf[12]) != Fnv1a(&buf[kHeader], bytes)) problem = "checksum mismatch";
  if (problem) {
    Log::Warning("Render", "Texture cache '" + file + "': " + problem + "; painting the texture again");
    return false;
  }
  pixels.resize(static_cast<size_t>(size) * size);
  std::memcpy(pixels.data(), &buf[kHeader], bytes);
  return true;
}

bool TextureCache::Write(const std::string& file, int size, const std::vector<Color32>& pixels) {
  if (file.empty() || size <= 0 || pixels.size() != static_cast<size_t>(size) * size) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // The process id keeps two running games off the same temporary file, and staying in the target
  // folder keeps the rename on one file system.
  const std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
  const size_t bytes = pixels.size() * 4;
  const auto* px = reinterpret_cast<const uint8_t*>(pixels.data());
  uint8_t header[kHeader];
  std::memcpy(header, kMagic, 4);
  PutU32(header + 4, static_cast<uint32_t>(size));
  PutU32(header + 8, static_cast<uint32_t>(size));
  PutU32(header + 12, Fnv1a(px, bytes));
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(header, 1, kHeader, f) == kHeader && std::fwrite(px, 1, bytes, f) == bytes;
  // Closing flushes buffered data, so a full disk may only show up here.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok) {
    std::filesystem::rename(tmp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(tmp, ec);
    Log::Warning("Render", "Texture cache: cannot write '" + file + "'; the texture stays uncached");
  }
  return ok;
}

}  // namespace dj::texgen
