// AudioLoaders: the Resources loader that turns a resource path into an AudioClip by
// finding a .wav, .ogg or .flac file under the audio search folders.
#pragma once

#include <string>
#include <vector>

namespace dj {

struct AudioLoaders {
  /// Adds the audio clip loader to Resources (call once at start-up; repeated calls do
  /// nothing). Paths are looked up, with .wav, .ogg and .flac tried in that order, under
  /// Resources::root(), Paths::assets() (where an installed game keeps the synthesised
  /// sounds, in audio/) and the search folders: Paths::generatedAssets() (a build tree's),
  /// then every added one.
  static void Register();
  /// Another folder to look in (tried after the earlier ones).
  static void AddSearchFolder(std::string folder);
  static const std::vector<std::string>& searchFolders();
  /// The file a resource path resolves to, or empty when none exists.
  static std::string Resolve(const std::string& resourcePath);
};

/// Same as AudioLoaders::Register().
inline void RegisterAudioLoaders() { AudioLoaders::Register(); }

}  // namespace dj
