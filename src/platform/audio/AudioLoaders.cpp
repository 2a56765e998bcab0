// AudioLoaders: file lookup for clip resources and the libsndfile decoder behind
// AudioClip::LoadFile (the only file that talks to libsndfile for reading).
#include "platform/audio/AudioLoaders.h"

#include <sndfile.h>

#include <filesystem>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace dj {

namespace {
// The search folders: the files made at build time (in a build tree; an installed game
// has them in its assets folder, which is looked in first), then the added ones.
std::vector<std::string>& Folders() {
  // The list is built on first use, so the generated folder is asked for then and comes ahead of
  // any folder added later.
  static std::vector<std::string> folders = [] {
    std::vector<std::string> f;
    if (!Paths::generatedAssets().empty()) f.push_back(Paths::generatedAssets());
    return f;
  }();
  return folders;
}

constexpr const char* kExtensions[] = {".wav", ".ogg", ".flac"};

bool IsAudioExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (const char* e : kExtensions)
    if (ext == e) return true;
  return false;
}
}  // namespace

void AudioLoaders::AddSearchFolder(std::string folder) { Folders().push_back(std::move(folder)); }
const std::vector<std::string>& AudioLoaders::searchFolders() { return Folders(); }

// Roots are tried in order: the resource root, the assets folder, then the search folders, and the
// first existing file wins. An empty result means nothing was found.
std::string AudioLoaders::Resolve(const std::string& resourcePath) {
  namespace fs = std::filesystem;
  if (resourcePath.empty()) return {};
  // Passing an error code makes the file checks return false on a file system error instead of
  // throwing.
  std::error_code ec;
  fs::path given(resourcePath);
  bool hasExt = IsAudioExtension(given);
  // Absolute paths skip the search and must already carry a known extension.
  if (given.is_absolute()) return hasExt && fs::is_regular_file(given, ec) ? resourcePath : std::string();
  std::vector<std::string> roots{Resources::root(), Paths::assets()};
  for (const std::string& f : Folders()) roots.push_back(f);
  for (const std::string& root : roots) {
    // An empty root would turn the path into one relative to the working directory.
    if (root.empty()) continue;
    fs::path base = fs::path(root) / given;
    if (hasExt) {
      if (fs::is_regular_file(base, ec)) return base.string();
      continue;
    }
    for (const char* e : kExtensions) {
      fs::path candidate = base;
      // This appends text instead of replacing an extension, so "door.open" becomes
      // "door.open.wav" and keeps its own dot.
      candidate += e;
      if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
  }
  return {};
}

void AudioLoaders::Register() {
  // Repeated calls to Register still add only one loader.
  static std::once_flag once;
  std::call_once(once, [] {
    Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Asset> {
      std::string file = Resolve(std::string(path));
      // A path that matches no file is passed over silently; only a file that is found but fails
      // to decode is logged.
      if (file.empty()) return nullptr;
      auto clip = AudioClip::LoadFile(file);
      if (!clip) {
        Log::Error("Audio", "Failed to load '" + file + "': " + clip.error());
        return nullptr;
      }
      return std::move(clip.value());
    });
  });
}

Result<std::unique_ptr<AudioClip>> AudioClip::LoadFile(const std::string& filePath) {
  SF_INFO info{};
  SNDFILE* f = sf_open(filePath.c_str(), SFM_READ, &info);
  // No handle exists after a failed open, so the error text is requested with a null one.
  if (!f) return Result<std::unique_ptr<AudioClip>>::Fail(sf_strerror(nullptr));
  // Channels are checked before they divide the limit. The cap is 2^31 samples in total, so a
  // stereo file may have up to 1073741824 frames.
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 || info.frames > (int64_t(1) << 31) / info.channels) {
    sf_close(f);
    return Result<std::unique_ptr<AudioClip>>::Fail("unsupported shape (" + std::to_string(info.channels) + " channels, " +
                                                    std::to_string(info.frames) + " frames)");
  }
  std::vector<float> data(static_cast<size_t>(info.frames) * info.channels);
  // Normalised float reads give -1..1 whatever the stored sample type.
  sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  sf_count_t got = sf_readf_float(f, data.data(), info.frames);
  sf_close(f);
  if (got < 0) got = 0;
  // The header's frame count can exceed what is decoded: if 1000 stereo frames are announced and
  // 990 arrive, 1980 samples remain. The size stays a multiple of the channel count, as SetData
  // requires.
  data.resize(static_cast<size_t>(got) * info.channels);
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(std::filesystem::path(filePath).stem().string());
  (void)clip->SetData(std::move(data), info.channels, info.samplerate);
  return clip;
}

}  // namespace dj
