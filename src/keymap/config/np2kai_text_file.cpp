#include "keymap/config/np2kai_text_file.h"

namespace tarv::keymap::config {

Np2kaiText np2kaiTextLines(std::string_view text, std::size_t kept) {
  Np2kaiText result;
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  } else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    result.utf16 = true;
    return result;
  }
  std::size_t number = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    std::string_view line = text.substr(start, i - start);
    if (i < text.size()) i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    const bool cut = line.size() > kept;
    if (cut) line = line.substr(0, kept);
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    result.lines.push_back({++number, line, cut});
  }
  return result;
}

}  // namespace tarv::keymap::config
