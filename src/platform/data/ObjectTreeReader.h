// ObjectTreeReader: builds scene objects from the object format shared by scene and
// template files, in two phases: Create makes every object and component (default
// values, no callbacks while the engine's lifecycle is held), then ReadFields reads the
// field values, so references to objects later in the file resolve.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/data/DataReadContext.h"

namespace dj {

class ObjectTreeReader {
 public:
  /// Hierarchies deeper than this are cut (one error) so hostile files cannot exhaust the stack.
  static constexpr int kMaxDepth = 100;

  ObjectTreeReader(Scene& scene, DataReadContext& ctx) : scene_(scene), ctx_(ctx) {}

  /// Phase 1: creates the object `j` describes, with its subtree, under `parent` (a root
  /// when null; roots are added to ctx.roots). `j` must outlive ReadFields. Returns null
  /// (after one error) when `j` is not an object.
  SceneObject* Create(const Json& j, Transform* parent, std::string_view defaultName);
  /// Phase 2: reads the field values of every component created or overridden.
  void ReadFields();

 private:
  struct FieldBlock {
    Component* component;
    const Json* fields;
    std::string objectPath;
  };
  SceneObject* CreateAt(const Json& j, Transform* parent, std::string_view defaultName, int depth);
  SceneObject* CreateInstance(const Json& j, Transform* parent, int depth);
  void ApplyCommon(SceneObject* o, const Json& j);
  void ReadPose(SceneObject* o, const Json& j);
  void AddComponents(SceneObject* o, const Json& list);
  void AddChildren(SceneObject* o, const Json& list, int depth);
  void ApplyOverrides(SceneObject* root, const Json& list, std::string_view templatePath);
  bool ReadFieldBlock(const FieldBlock& block);

  Scene& scene_;
  DataReadContext& ctx_;
  std::vector<FieldBlock> blocks_;
};

}  // namespace dj
