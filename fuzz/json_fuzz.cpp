// The JSON reader under any bytes: it must never crash, hang or overflow, and what it accepts must write out
// and read back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace {

void Check(bool holds, const char* what, const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "json_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::JsonValue value;
  platform::JsonError error;
  bool strict = platform::ParseJson(text, value, error);
  if (!strict) {
    Check(error.line >= 1 && error.column >= 1 && !error.message.empty(), "an error without a place or reason");
    Check(value.IsNull(), "a failed read left a value behind");
  }

  // The same text with duplicate keys allowed: accepted whenever the strict read was, and perhaps more.
  platform::JsonOptions lenient;
  lenient.allowDuplicateKeys = true;
  platform::JsonValue lenientValue;
  platform::JsonError lenientError;
  bool lenientOk = platform::ParseJson(text, lenientValue, lenientError, lenient);
  Check(lenientOk || !strict, "allowing duplicate keys refused a document the strict read took");
  if (!lenientOk) return 0;

  // What was read writes out, reads back and writes out again unchanged, indented or on one line.
  for (int indent : {0, 2}) {
    std::string written = platform::WriteJson(lenientValue, indent);
    platform::JsonOptions rereading = lenient;
    rereading.maxBytes = written.size();  // indenting may take the text past the cap the input was under
    platform::JsonValue again;
    std::string againError;
    Check(platform::ParseJson(written, again, againError, rereading), "its own output did not read back:", againError);
    Check(platform::WriteJson(again, indent) == written, "a second write differs from the first:", written);
  }
  return 0;
}
