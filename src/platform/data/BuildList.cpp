// BuildList: reading the build list file.
#include "platform/data/BuildList.h"

#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetPath.h"
#include "platform/data/JsonText.h"

namespace dj {

namespace {
// Reads an ordered list of scene names from a JSON file and hands it to the engine. Load fails as
// a whole when the file cannot be read or parsed or has the wrong outer shape, while a bad entry
// costs only itself and one log line. Install passes the list on only after Load has succeeded.
constexpr const char* kTag = "Build";
}

std::string BuildList::DefaultFile() { return Paths::assets() + "/build.json"; }

Result<std::vector<std::string>> BuildList::Load(const std::string& file) {
  using R = Result<std::vector<std::string>>;
  std::string shown = AssetPath::Display(file);
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) return R::Fail(shown + ": " + text.error());
  Result<Json> doc = JsonText::Parse(*text);
  if (!doc) return R::Fail(shown + ": " + doc.error());
  // is_object comes first because [] with a text key throws on other JSON types.
  if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
    return R::Fail(shown + ": expected {\"scenes\": [names...]}");
  std::vector<std::string> names;
  std::set<std::string> seen;
  const Json& list = (*doc)["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string where = shown + ": scenes[" + std::to_string(i) + "]: ";
    if (!list[i].is_string()) {
      Log::Error(kTag, where + "expected a scene name, got " + reflect_detail::JsonTypeName(list[i]));
      continue;
    }
    const std::string& n = list[i].get_ref<const std::string&>();
    if (Status s = AssetPath::Check(n); !s) {
      Log::Error(kTag, where + "bad scene name '" + n + "': " + s.error());
      continue;
    }
    // Skipped entries take no index: ["Menu", "Menu", "Level1"] gives Level1 index 1, while a
    // message about it would say scenes[2], its place in the file.
    if (!seen.insert(n).second) {
      Log::Error(kTag, where + "scene '" + n + "' is listed twice; the first keeps its index");
      continue;
    }
    names.push_back(n);
  }
  return R(std::move(names));
}

bool BuildList::Install(Engine& engine, const std::string& file) {
  Result<std::vector<std::string>> names = Load(file);
  if (!names) {
    Log::Error(kTag, names.error());
    return false;
  }
  engine.SetBuildList(std::move(*names));
  return true;
}

}  // namespace dj
