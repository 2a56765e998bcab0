// PathWriteContext: the WriteContext of the scene dump and JSON records. A reference is
// written as the path of what it names: an object's path from its scene root, a
// component's object path, "@templates/<path>[:<child path>]" for template objects,
// "@<resource path>" for assets, and null for none (or a destroyed target).
#pragma once

#include "platform/core/TypeInfo.h"

namespace dj {

class PathWriteContext : public WriteContext {
 public:
  Json ReferenceText(const EngineObject* target) override;
  static Json TextOf(const EngineObject* target);
};

}  // namespace dj
