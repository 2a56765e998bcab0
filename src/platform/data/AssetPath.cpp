// AssetPath: relative-name checks and display names of data files.
#include "platform/data/AssetPath.h"

#include "platform/core/Paths.h"

namespace dj {

// Checks, builds and shortens file names, with no state kept between calls. Check walks the name
// one part at a time between slashes and stops at the first fault, so "a//b" and "a/" both fail on
// an empty part. Join glues its inputs together without looking at them, and Display turns a full
// name back into the short one used in messages.
Status AssetPath::Check(std::string_view path) {
  if (path.empty()) return Status::Fail("empty path");
  if (path.front() == '/') return Status::Fail("absolute paths are not allowed");
  if (path.find('\\') != std::string_view::npos) return Status::Fail("backslashes are not allowed");
  if (path.find('\0') != std::string_view::npos) return Status::Fail("NUL characters are not allowed");
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return Status::Fail("empty path component");
    if (part == "." || part == "..") return Status::Fail("\".\" and \"..\" components are not allowed");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return Status::Ok();
}

std::string AssetPath::Join(const std::string& root, std::string_view path, std::string_view extension) {
  std::string out = root;
  out += '/';
  out += path;
  out += extension;
  return out;
}

std::string AssetPath::Display(const std::string& file) {
  const std::string& assets = Paths::assets();
  // The '/' test keeps a sibling folder such as "<assets>2" from matching, and the size test
  // before it keeps the index in range.
  if (!assets.empty() && file.size() > assets.size() && file.compare(0, assets.size(), assets) == 0 &&
      file[assets.size()] == '/') {
    return "assets" + file.substr(assets.size());
  }
  return file;
}

}  // namespace dj
