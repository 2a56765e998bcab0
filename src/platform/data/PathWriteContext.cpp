// PathWriteContext: reference texts.
#include "platform/data/PathWriteContext.h"

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/data/Templates.h"

namespace dj {

namespace {
// Names engine objects as JSON text. ReferenceText hands its target to TextOf, which switches on
// the type's kind. Scene objects and components both end in ObjectText, so two components of one
// object give the same text. Assets get their own "@" form, and a null target or another kind
// gives JSON null.
Json ObjectText(const SceneObject* o) {
  std::string path = o->transform().path();
  Scene* scene = o->scene();
  if (scene && scene->role() == Scene::Role::Templates) {
    const SceneObject* root = const_cast<Transform&>(o->transform()).root()->gameObject();
    std::string templatePath = Templates::PathOf(root);
    // Empty while no cache entry holds this root yet; the plain path is used then.
    if (!templatePath.empty()) {
      std::string text = "@templates/" + templatePath;
      // Skips the root name and one separator: under root "Car", "Car/Wheel" loses 4 characters
      // and leaves "Wheel".
      if (root != o) text += ":" + path.substr(root->name().size() + 1);
      return text;
    }
  }
  return path;
}
}  // namespace

Json PathWriteContext::ReferenceText(const EngineObject* target) { return TextOf(target); }

Json PathWriteContext::TextOf(const EngineObject* target) {
  if (!target) return nullptr;
  switch (target->GetType().kind) {
    case TypeInfo::Kind::SceneObject: return ObjectText(static_cast<const SceneObject*>(target));
    case TypeInfo::Kind::Component: {
      const SceneObject* o = static_cast<const Component*>(target)->gameObject();
      return o ? ObjectText(o) : Json(nullptr);
    }
    case TypeInfo::Kind::Asset: {
      const Asset* a = static_cast<const Asset*>(target);
      return "@" + (a->path().empty() ? a->name() : a->path());
    }
    default: return nullptr;
  }
}

}  // namespace dj
