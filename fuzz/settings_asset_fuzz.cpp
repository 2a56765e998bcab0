// settings_asset_fuzz: arbitrary bytes as a settings asset file (resources/<path>.json,
// {"type": ..., "fields": {...}}) read through the game's own loader, with every settings
// type of the game registered (vehicle settings, surfaces, materials, ads...) and the real
// resources beside it for references to resolve into. Bad fields log and keep defaults.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzGame.h"
#include "platform/core/Asset.h"
#include "platform/data/ResourceFiles.h"

namespace {
std::string gFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)dj::fuzz::GameEngine();
  gFile = dj::fuzz::AssetRoot() + "/resources/FuzzInput.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<dj::Asset> asset = dj::ResourceFiles::Load("FuzzInput");
  (void)asset;
  return 0;
}
