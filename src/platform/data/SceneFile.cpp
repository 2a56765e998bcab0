// SceneFile: scene files into scenes through ObjectTreeReader, inside a lifecycle hold.
#include "platform/data/SceneFile.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetPath.h"
#include "platform/data/DataReadContext.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectTreeReader.h"

namespace dj {

namespace {
// Builds scenes from JSON text. Load reads a file and passes it to LoadText, which parses and
// builds at once; Prepare reads and parses now but returns a closure that builds later. Both
// routes end in Build, which creates all objects, then reads their fields, under a LifecycleHold
// when the scene runs the lifecycle. Unreadable or unparsable text is a failure, while problems
// inside a parsed document are only reported.
constexpr const char* kTag = "Scene";

/// Holds the engine's lifecycle for a scope, so callbacks wait until every field is read.
struct LifecycleHold {
  // A null engine makes the hold do nothing, which Build uses for scenes that do not run the
  // lifecycle.
  explicit LifecycleHold(Engine* e) : engine(e) {
    if (engine) engine->HoldLifecycle();
  }
  ~LifecycleHold() {
    if (engine) engine->ReleaseLifecycle();
  }
  Engine* engine;
};
}  // namespace

std::string SceneFile::PathFor(std::string_view sceneName) {
  return AssetPath::Join(Paths::assets() + "/scenes", sceneName, ".json");
}

bool SceneFile::Exists(std::string_view sceneName) {
  // A refused name counts as not existing, and no path is built from it.
  if (!AssetPath::Check(sceneName)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(PathFor(sceneName), ec);
}

bool SceneFile::Load(Scene& scene, const std::string& file) {
  std::string shown = AssetPath::Display(file);
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) {
    Log::Error(kTag, shown + ": " + text.error());
    return false;
  }
  return LoadText(scene, *text, shown);
}

namespace {
// Returns true even when the document has the wrong shape: the problem is reported and the scene
// gets no objects. Callers return false only for text that could not be read or parsed.
bool Build(Scene& scene, const Json& doc, const std::string& displayName) {
  DataReadContext ctx(kTag, displayName, DataReadContext::Scope::Scene);
  if (!doc.is_object()) {
    ctx.ReportFileError("expected {\"objects\": [...]}, got " + reflect_detail::JsonTypeName(doc));
    return true;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") ctx.ReportFileError("unknown key '" + it.key() + "'");
  auto objects = doc.find("objects");
  if (objects == doc.end()) return true;  // an empty scene
  if (!objects->is_array()) {
    ctx.ReportFileError("\"objects\" must be a list, got " + reflect_detail::JsonTypeName(*objects));
    return true;
  }
  // Declared before the reader and released at the end of the function, after ReadFields, so no
  // callback held back here sees an object with unread fields.
  LifecycleHold hold(scene.runsLifecycle() ? Engine::Current() : nullptr);
  ObjectTreeReader reader(scene, ctx);
  // The reader keeps pointers into `doc` until ReadFields, so the document must stay alive and
  // unchanged through both phases. All roots are created before any field is read, so the first
  // object can refer to the last.
  for (const Json& o : *objects) reader.Create(o, nullptr, "GameObject");
  reader.ReadFields();
  return true;
}
}  // namespace

bool SceneFile::LoadText(Scene& scene, std::string_view text, const std::string& displayName) {
  Result<Json> doc = JsonText::Parse(text);
  if (!doc) {
    Log::Error(kTag, displayName + ": " + doc.error());
    return false;
  }
  return Build(scene, *doc, displayName);
}

Result<SceneBuilder> SceneFile::Prepare(const std::string& file) {
  using R = Result<SceneBuilder>;
  std::string shown = AssetPath::Display(file);
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) return R::Fail(shown + ": " + text.error());
  Result<Json> doc = JsonText::Parse(*text);
  if (!doc) return R::Fail(shown + ": " + doc.error());
  // Shared so that copies of the builder use one parsed document, which lives as long as any of
  // them and so outlasts this function.
  auto parsed = std::make_shared<const Json>(std::move(*doc));
  return R(SceneBuilder([parsed, shown](Scene& scene) { return Build(scene, *parsed, shown); }));
}

}  // namespace dj
