#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimmedOfCSpace(std::string_view text) {
  while (!text.empty() && isCSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isCSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t lineCount(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t lines = 0;
  std::size_t i = 0;
  bool open = false;  // a line has begun and not ended
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      ++lines;
      open = false;
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      open = true;
      ++i;
    }
  }
  return lines + (open ? 1 : 0);
}

}  // namespace tarv::keymap::config
