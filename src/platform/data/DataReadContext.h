// DataReadContext: the ReadContext of scene, template, resource and record files. It
// formats one error line per problem ("<file>: <object path>: <Type.field>: <message>")
// and resolves references written as paths, "#id", "@templates/..." and "@asset path".
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class DataReadContext : public ReadContext {
 public:
  /// What a file may reference: scene and template files name their own objects, assets
  /// only templates and other assets, records objects of the loaded scenes.
  enum class Scope { Scene, Template, Asset, Record };

  /// `tag` is the log tag ("Scene"), `file` the file name as messages show it.
  DataReadContext(std::string tag, std::string file, Scope scope);

  /// The object whose data is being read (its path), or empty for none.
  void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
  const std::string& objectPath() const { return objectPath_; }

  /// One error line naming the file, the current object and the current field.
  void ReportError(std::string_view message) override;
  /// One error line naming the file and the current object only.
  void ReportObjectError(std::string_view message);
  /// One error line naming the file only.
  void ReportFileError(std::string_view message);

  EngineObject* ResolveReference(const Json& ref, const TypeInfo& wanted) override;

  /// Records errors instead of logging them (JSON records report through a Status).
  void SetCollect(bool collect) { collect_ = collect; }
  const std::vector<std::string>& collected() const { return collected_; }

  /// Objects the file created: its roots (paths start at one of them) and its ids.
  std::vector<SceneObject*> roots;
  std::unordered_map<std::string, SceneObject*> ids;
  int errorCount = 0;

 private:
  void Emit(std::string line);
  SceneObject* ResolveObject(std::string_view text);
  EngineObject* ResolveAsset(std::string_view text, const TypeInfo& wanted);
  SceneObject* FindPath(std::string_view path) const;

  std::string tag_;
  std::string file_;
  Scope scope_;
  std::string objectPath_;
  bool collect_ = false;
  std::vector<std::string> collected_;
};

}  // namespace dj
