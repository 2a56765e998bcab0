// LayerTable: reading the project's layer names.
#include "platform/data/LayerTable.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetPath.h"
#include "platform/data/JsonText.h"

namespace dj {

namespace {
// Reads layer names from a JSON file and registers them with Layers. Load first settles whether
// the file can be used at all and returns false before any Define call if not. After that each
// entry stands alone: it is checked for shape, slot and name and then defined at once, so earlier
// entries stay defined when a later one is refused, and the result is still true.
constexpr const char* kTag = "Layers";
// Slots the engine names itself.
bool BuiltIn(long long i) { return i == 0 || i == 1 || i == 2 || i == 4 || i == 5; }
}  // namespace

std::string LayerTable::DefaultFile() { return Paths::assets() + "/layers.json"; }

bool LayerTable::Load(const std::string& file) {
  std::string shown = AssetPath::Display(file);
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) {
    Log::Error(kTag, shown + ": " + text.error());
    return false;
  }
  Result<Json> doc = JsonText::Parse(*text);
  if (!doc) {
    Log::Error(kTag, shown + ": " + doc.error());
    return false;
  }
  if (!doc->is_object() || !doc->contains("layers") || !(*doc)["layers"].is_array()) {
    Log::Error(kTag, shown + ": expected {\"layers\": [{\"index\": 8, \"name\": \"...\"}, ...]}");
    return false;
  }
  const Json& list = (*doc)["layers"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string where = shown + ": layers[" + std::to_string(i) + "]: ";
    const Json& e = list[i];
    if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("name") ||
        !e["name"].is_string()) {
      Log::Error(kTag, where + "expected {\"index\": <8..31>, \"name\": \"...\"}");
      continue;
    }
    long long index = e["index"].get<long long>();
    const std::string& name = e["name"].get_ref<const std::string&>();
    // The test runs on the wide integer, before the cast to int below could cut a large index down
    // to a valid one. Index 8 passes; 5 is a built-in slot.
    if (index < 0 || index >= Layers::kCount || BuiltIn(index)) {
      Log::Error(kTag, where + "layer index " + std::to_string(index) + " is not a free slot");
      continue;
    }
    if (name.empty()) {
      Log::Error(kTag, where + "empty layer name");
      continue;
    }
    int existing = Layers::NameToLayer(name);
    // Giving a layer the name it already has is accepted; a second index for that name is not.
    if (existing >= 0 && existing != index) {
      Log::Error(kTag, where + "layer name '" + name + "' already names layer " + std::to_string(existing));
      continue;
    }
    Layers::Define(static_cast<int>(index), name);
  }
  return true;
}

}  // namespace dj
