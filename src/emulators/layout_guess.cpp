#include "emulators/layout_guess.h"

namespace tarv::emulators {

std::string firstXkbLayout(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kName = "XKBLAYOUT=";
    if (line.rfind(kName, 0) != 0) continue;
    line.remove_prefix(kName.size());
    if (!line.empty() && (line.front() == '"' || line.front() == '\'')) line.remove_prefix(1);
    std::string first;
    for (const char c : line) {
      if (c == ',' || c == '"' || c == '\'' || c == ' ' || c == '\t' || c == '\r') break;
      first += c;
    }
    return first;
  }
  return {};
}

LayoutGuess guessLayout(const Surroundings& surroundings) {
  LayoutGuess guess;
  const os::files::SettingsFile file = surroundings.read(kSystemKeyboardFile);
  if (file.state != os::files::SettingsFile::State::Read) return guess;
  const std::string layout = firstXkbLayout(file.text);
  if (layout.empty()) return guess;
  guess.whence = kSystemKeyboardFile;
  if (const keymap::HostLayout* builtIn = keymap::builtInLayout(layout)) guess.layout = builtIn;
  return guess;
}

}  // namespace tarv::emulators
