// loadout_fuzz: arbitrary bytes as a vehicle's stored loadout, read the way the customiser
// reads it (into a fresh record). Besides "no crash, no sanitizer report": a failed read
// leaves the record exactly as it was, and whatever was read writes out and reads back to
// the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "customization/core/ZVK_Customizer_Loadout.h"
#include "platform/core/Log.h"
#include "platform/data/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dj::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  dj::ZVK_Customizer_Loadout read;
  const std::string before = dj::JsonRecord::ToJson(read);
  dj::Status s = dj::JsonRecord::FromJson(read, text);
  const std::string after = dj::JsonRecord::ToJson(read);
  if (!s) {
    if (after != before) __builtin_trap();  // a failed read changed the record
    return 0;
  }
  dj::ZVK_Customizer_Loadout again;
  if (!dj::JsonRecord::FromJson(again, after)) __builtin_trap();  // our own output must read back
  if (dj::JsonRecord::ToJson(again) != after) __builtin_trap();    // and round-trip exactly
  return 0;
}
