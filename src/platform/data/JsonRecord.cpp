// JsonRecord: record serialisation through the type's field declarations.
#include "platform/data/JsonRecord.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Reflect.h"
#include "platform/data/DataReadContext.h"
#include "platform/data/JsonText.h"
#include "platform/data/PathWriteContext.h"

namespace dj {

namespace {
// Unknown keys are reported by the record reader with this text; records skip them.
constexpr std::string_view kUnknownField = "unknown field '";

class RecordReadContext : public DataReadContext {
 public:
  RecordReadContext() : DataReadContext("Json", "JSON text", Scope::Record) { SetCollect(true); }
  void ReportError(std::string_view message) override {
    if (message.substr(0, kUnknownField.size()) == kUnknownField) return;
    DataReadContext::ReportError(message);
  }
};
// Records hold ints and floats: a number beyond float range would read as infinity and
// write back as null, so the text could not be read again. Such text is refused whole.
bool FindHugeNumber(const Json& j, std::string& path) {
  switch (j.type()) {
    case Json::value_t::number_float: {
      double v = j.get<double>();
      return !std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38;
    }
    case Json::value_t::array:
      for (size_t i = 0; i < j.size(); ++i)
        if (FindHugeNumber(j[i], path)) {
          path = "[" + std::to_string(i) + "]" + path;
          return true;
        }
      return false;
    case Json::value_t::object:
      for (auto it = j.begin(); it != j.end(); ++it)
        if (FindHugeNumber(it.value(), path)) {
          path = "." + it.key() + path;
          return true;
        }
      return false;
    default: return false;
  }
}
}  // namespace

Json JsonRecord::ToJsonValue(const TypeInfo& type, const void* record) {
  PathWriteContext ctx;
  Json j;
  reflect_detail::WriteRecord(type, record, j, ctx);
  JsonText::ShortenFloats(j);
  return j;
}

std::string JsonRecord::ToJson(const TypeInfo& type, const void* record) {
  return ToJsonValue(type, record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Status JsonRecord::FromJson(const TypeInfo& type, void* record, std::string_view text) {
  Result<Json> doc = JsonText::Parse(text);
  if (!doc) return Status::Fail("invalid JSON: " + doc.error());
  if (!doc->is_object()) return Status::Fail("expected a JSON object, got " + reflect_detail::JsonTypeName(*doc));
  if (std::string path; FindHugeNumber(*doc, path))
    return Status::Fail("JSON text: " + type.name + path + ": number out of range");
  RecordReadContext ctx;
  ctx.fieldPath.assign(1, type.name);
  reflect_detail::ReadRecord(type, record, *doc, ctx);
  if (ctx.errorCount > 0) {
    std::string message;
    for (const std::string& line : ctx.collected()) {
      if (!message.empty()) message += "; ";
      message += line;
    }
    return Status::Fail(message);
  }
  return Status::Ok();
}

}  // namespace dj
