// FileFields: reads a JSON object of field values into an object through its type's
// reflection, the way the resource and scene loaders do ("@path" references resolve
// through Resources), for render tests that cannot link the data layer. Errors are kept.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"

namespace dj::test {

class FileFields : public ReadContext {
 public:
  std::vector<std::string> errors;

  void ReportError(std::string_view message) override { errors.emplace_back(message); }
  EngineObject* ResolveReference(const Json& ref, const TypeInfo& wanted) override {
    if (!ref.is_string() || ref.get<std::string>().rfind('@', 0) != 0) {
      ReportError("not an asset reference");
      return nullptr;
    }
    Asset* a = Resources::LoadAny(ref.get<std::string>().substr(1));
    if (!a || !a->GetType().IsA(wanted)) {
      ReportError("no asset " + ref.get<std::string>());
      return nullptr;
    }
    return a;
  }
  /// Reads every key of `fields` (unknown names count as errors).
  void Read(EngineObject& object, const Json& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const TypeInfo* declaring = nullptr;
      const FieldInfo* f = object.GetType().FindField(it.key(), &declaring);
      if (!f) {
        ReportError("unknown field " + it.key());
        continue;
      }
      f->ops->read(TypeInfo::FieldAddress(&object, *declaring, *f), it.value(), *this);
    }
  }
};

}  // namespace dj::test
