#include "keymap/config/tarv_settings.h"

#include "encoding/ascii_case.h"

namespace tarv::keymap::config {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "mame system", "Mame  System" and "mame\tsystem" are one name.
std::string nameOf(std::string_view written) {
  std::string name;
  bool blank = false;
  for (const char c : encoding::asciiLowerCased(written)) {
    if (isBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !name.empty()) name += ' ';
    blank = false;
    name += c;
  }
  return name;
}

}  // namespace

TarvSettings readTarvSettings(std::string_view text, ConfigProblems& problems) {
  TarvSettings settings;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    const std::string_view line = trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) {
      start = text.size();
    } else {
      start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problems.push_back({number, "tarv ignores this line: it has no '='"});
      continue;
    }
    const std::string name = nameOf(line.substr(0, equals));
    const std::string value(trimmed(line.substr(equals + 1)));
    if ((name == "emulator" || name == "mame system") && value.empty()) {
      problems.push_back({number, "tarv ignores " + safeQuoted(name) + " with no value"});
    } else if (name == "emulator") {
      settings.emulator = value;
    } else if (name == "mame system") {
      settings.mameSystem = value;
    } else {
      problems.push_back({number, "tarv ignores " + safeQuoted(name) + ": no setting of that name (emulator, mame system)"});
    }
  }
  return settings;
}

}  // namespace tarv::keymap::config
