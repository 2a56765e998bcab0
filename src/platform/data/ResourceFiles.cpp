// ResourceFiles: the JSON loader of settings assets.
#include "platform/data/ResourceFiles.h"

#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetPath.h"
#include "platform/data/DataReadContext.h"
#include "platform/data/JsonText.h"

namespace dj {

namespace {
// Loads one settings asset from a JSON file: Load checks the path, parses the text, creates the
// object through the type registry and then fills its fields. While the fields are read, the asset
// is listed in the map behind Loading(), where InProgress finds it for references that lead back
// to it. A document that cannot name a creatable asset type gives null, but a bad field is
// reported and the others still load.
constexpr const char* kTag = "Resources";

/// Assets whose fields are being read right now, by path.
std::map<std::string, Asset*, std::less<>>& Loading() {
  static std::map<std::string, Asset*, std::less<>> s;
  return s;
}
}  // namespace

std::unique_ptr<Asset> ResourceFiles::Load(std::string_view path) {
  // Checked before Join, so a refused path is never looked up on disk.
  if (Status s = AssetPath::Check(path); !s) {
    Log::Error(kTag, "Refused resource path '" + std::string(path) + "': " + s.error());
    return nullptr;
  }
  std::string file = AssetPath::Join(Resources::root(), path, ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::string shown = AssetPath::Display(file);
  if (Loading().count(path)) {
    // Only a direct Resources call from inside the load can get here; references in
    // files resolve through InProgress instead.
    Log::Error(kTag, shown + ": loaded again while its fields are being read");
    return nullptr;
  }
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) {
    Log::Error(kTag, shown + ": " + text.error());
    return nullptr;
  }
  Result<Json> doc = JsonText::Parse(*text);
  if (!doc) {
    Log::Error(kTag, shown + ": " + doc.error());
    return nullptr;
  }
  DataReadContext ctx(kTag, shown, DataReadContext::Scope::Asset);
  if (!doc->is_object()) {
    ctx.ReportFileError("expected {\"type\": ..., \"fields\": {...}}, got " + reflect_detail::JsonTypeName(*doc));
    return nullptr;
  }
  auto typeIt = doc->find("type");
  if (typeIt == doc->end() || !typeIt->is_string()) {
    ctx.ReportFileError("a resource file needs a text \"type\"");
    return nullptr;
  }
  const std::string& typeName = typeIt->get_ref<const std::string&>();
  const TypeInfo* type = TypeInfo::Find(typeName);
  if (!type || type->kind != TypeInfo::Kind::Asset) {
    ctx.ReportFileError("unknown asset type '" + typeName + "'");
    return nullptr;
  }
  if (!type->create) {
    ctx.ReportFileError("asset type '" + typeName + "' cannot be created (it is abstract)");
    return nullptr;
  }
  // Unknown keys are reported but do not stop the load.
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it.key() != "type" && it.key() != "fields") ctx.ReportFileError("unknown key '" + it.key() + "'");

  // From here on the asset is returned whatever its fields hold; a field that is missing or
  // unknown leaves the created object's value as it was.
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
  auto fields = doc->find("fields");
  if (fields != doc->end()) {
    if (!fields->is_object()) {
      ctx.fieldPath.assign(1, typeName + ".fields");
      reflect_detail::TypeMismatch(ctx, "an object of field values", *fields);
      ctx.fieldPath.clear();
    } else {
      // The map holds a bare pointer while the unique_ptr here keeps ownership, so the entry has
      // to go before the asset is handed out. Loads nested in a field read may add and remove
      // other entries; std::map keeps this iterator valid through that.
      auto guard = Loading().emplace(std::string(path), asset.get()).first;
      for (auto it = fields->begin(); it != fields->end(); ++it) {
        // Replaces the whole path with one entry such as "ZVK_Settings.speed", so messages name
        // the current field and not the one before it.
        ctx.fieldPath.assign(1, typeName + "." + it.key());
        const TypeInfo* declaring = nullptr;
        // The field may be declared by a base type, and FieldAddress needs that declaring type to
        // locate it in the object.
        const FieldInfo* f = type->FindField(it.key(), &declaring);
        if (!f) {
          ctx.ReportError("unknown field '" + it.key() + "' of " + typeName);
          continue;
        }
        f->ops->read(TypeInfo::FieldAddress(asset.get(), *declaring, *f), it.value(), ctx);
      }
      ctx.fieldPath.clear();
      Loading().erase(guard);
    }
  }
  return asset;
}

Asset* ResourceFiles::InProgress(std::string_view path) {
  auto it = Loading().find(path);
  return it == Loading().end() ? nullptr : it->second;
}

void ResourceFiles::Install() {
  static bool installed = false;
  // A second registration would put Load in the loader list twice.
  if (installed) return;
  installed = true;
  Resources::AddLoader(&ResourceFiles::Load);
}

}  // namespace dj
