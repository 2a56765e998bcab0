// JsonText: parse errors with positions, whole-file reads, shortest float output.
#include "platform/data/JsonText.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Reflect.h"

namespace dj {

namespace {
// Line and column (both from 1) of a byte offset; nlohmann counts the offending byte
// itself, so the column points at it.
void LineColumn(std::string_view text, size_t byte, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  // An error at the end of the input can carry an offset past the last byte; the cap keeps text[i]
  // in range.
  if (byte > text.size()) byte = text.size();
  for (size_t i = 0; i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

std::string Reason(const char* what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
  std::string s = what;
  // The bracketed name spells parse_error with an underscore, so "parse error" is found only in
  // the message proper, and the sample above is cut down to "syntax error ...".
  size_t colon = s.find(": ");
  size_t at = s.find("parse error");
  if (at != std::string::npos && colon != std::string::npos && colon > at) return s.substr(colon + 2);
  size_t bracket = s.find("] ");
  return bracket == std::string::npos ? s : s.substr(bracket + 2);
}
}  // namespace

Result<Json> JsonText::Parse(std::string_view text) {
  try {
    return Result<Json>(Json::parse(text.begin(), text.end()));
  } catch (const Json::parse_error& e) {
    size_t line, column;
    LineColumn(text, e.byte, line, column);
    return Result<Json>::Fail("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                              Reason(e.what()));
  } catch (const Json::exception& e) {
    return Result<Json>::Fail(Reason(e.what()));
  }
}

Result<std::string> JsonText::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read the file");
  // An empty file sets the fail flag of ss, not of in, so it is returned as empty text and it is
  // Parse that then reports it.
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Result<std::string>::Fail("cannot read the file");
  return Result<std::string>(ss.str());
}

Status JsonText::WriteFile(const std::string& path, std::string_view text) {
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, and the flush brings out write errors
    // while the old file is still in place.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Fail("cannot write '" + tmp + "'");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) return Status::Fail("cannot write '" + tmp + "'");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return Status::Fail("cannot replace '" + path + "'");
  }
  return Status::Ok();
}

Json JsonText::Float(float value) {
  if (!std::isfinite(value)) return Json(nullptr);
  return Json(reflect_detail::FloatForJson(value));
}

void JsonText::ShortenFloats(Json& j) {
  switch (j.type()) {
    case Json::value_t::number_float: {
      double d = j.get<double>();
      // Casting a double outside float's range is undefined, so the range is tested before the
      // cast.
      if (std::isfinite(d) && std::fabs(d) <= 3.4028234663852886e38) {
        float f = static_cast<float>(d);
        // 0.10000000149011612 equals its float and becomes 0.1, while a double 0.1 differs from
        // its float and stays as it is.
        if (static_cast<double>(f) == d) j = Float(f);
      }
      break;
    }
    case Json::value_t::array:
    case Json::value_t::object:
      for (auto& v : j) ShortenFloats(v);
      break;
    default: break;
  }
}

}  // namespace dj
