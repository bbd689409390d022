#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::string lowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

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
