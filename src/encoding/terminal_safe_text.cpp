/*
 * Walks the text one UTF-8 character at a time, copying printable characters and writing control
 * characters and undecodable bytes as hex escapes.
 */
#include "encoding/terminal_safe_text.h"

#include <cstdio>

#include "encoding/utf8.h"

namespace tarv::encoding {

namespace {

void appendHex(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    // Room for four characters and the terminating null. The cast through unsigned char below
    // keeps 0x9B from being sign-extended to FFFFFF9B where char is signed.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += hex;
  }
}

}  // namespace

std::string escapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = decodeUtf8(text);
    // Only one byte is consumed, so a valid character right after a broken one is still found.
    if (step.length == 0) {
      appendHex(out, text.substr(0, 1));
      text.remove_prefix(1);
      continue;
    }
    const char32_t cp = step.codePoint;
    const std::string_view bytes = text.substr(0, step.length);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
      appendHex(out, bytes);
    } else {
      out += bytes;
    }
    text.remove_prefix(step.length);
  }
  return out;
}

}  // namespace tarv::encoding
