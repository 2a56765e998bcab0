// json_record_fuzz: arbitrary bytes as a JSON record. Checks two properties besides
// "no crash, no sanitizer report": text that fails to read leaves the record exactly as
// it was, and whatever was read writes out and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzTypes.h"
#include "platform/core/Log.h"
#include "platform/data/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dj::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  dj::fuzz::Setup setup;
  setup.parts.resize(1);
  const std::string before = dj::JsonRecord::ToJson(setup);
  dj::Status s = dj::JsonRecord::FromJson(setup, text);
  const std::string after = dj::JsonRecord::ToJson(setup);
  if (!s) {
    if (after != before) __builtin_trap();  // a failed read changed the record
    return 0;
  }
  dj::fuzz::Setup again;
  dj::Status s2 = dj::JsonRecord::FromJson(again, after);
  if (!s2) __builtin_trap();  // our own output must read back
  if (dj::JsonRecord::ToJson(again) != after) __builtin_trap();  // and round-trip exactly
  return 0;
}
