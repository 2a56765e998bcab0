// Finding generated objects in a loaded level: pieces are numbered ("27 doors"), so tests
// look them up by the end of their name.
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dj::test {

/// The first object at or below `root` (depth first) whose name ends with `suffix`.
inline SceneObject* FindEnding(SceneObject* root, const std::string& suffix) {
  const std::string& n = root->name();
  if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) return root;
  for (Transform* c : root->transform().children())
    if (SceneObject* hit = FindEnding(c->gameObject(), suffix)) return hit;
  return nullptr;
}

}  // namespace dj::test
