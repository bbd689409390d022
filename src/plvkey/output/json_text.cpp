#include "plvkey/output/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "encoding/control_characters.h"
#include "encoding/utf8.h"

namespace tarv::plvkey::output {

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const encoding::Utf8Step step = encoding::decodeUtf8(text);
    if (step.length == 0) {
      out += "\\ufffd";
      text.remove_prefix(1);
      continue;
    }
    const char32_t cp = step.codePoint;
    if (cp == '"') {
      out += "\\\"";
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (encoding::isControlCharacter(cp) || cp == 0x2028 || cp == 0x2029) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
      out += escaped;
    } else {
      out += text.substr(0, step.length);
    }
    text.remove_prefix(step.length);
  }
  out += '"';
  return out;
}

std::string jsonNumber(float value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0.0f) return "0";  // also for -0, which the key file writes as 0
  // The shortest form of a float is far below 32 characters, so the error code is not looked at.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace tarv::plvkey::output
