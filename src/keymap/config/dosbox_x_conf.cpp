#include "keymap/config/dosbox_x_conf.h"

#include "encoding/ascii_case.h"

namespace tarv::keymap::config {

namespace {

constexpr std::string_view kWhiteSpace = " \r\t\f\n";

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhiteSpace) - first + 1);
}

enum class Section { Other, Pc98, Sdl };

// A [section] line, as DOSBox-X takes it: up to the first `]`, the name as it stands.
Section sectionNamed(std::string_view name) {
  if (encoding::equalIgnoringAsciiCase(name, "pc98")) return Section::Pc98;
  if (encoding::equalIgnoringAsciiCase(name, "sdl")) return Section::Sdl;
  return Section::Other;
}

DosboxXConf::Layout layoutOf(std::string_view value, std::size_t line, ConfigProblems& problems) {
  const std::string v = encoding::asciiLowerCased(value);
  if (v == "true" || v == "1") return DosboxXConf::Layout::Ibm;
  if (v == "false" || v == "0") return DosboxXConf::Layout::Jis;
  if (v != "auto" && !v.empty()) {
    problems.push_back({line, "DOSBox-X resets pc-98 force ibm keyboard layout to auto: " + safeQuoted(value) +
                                  " is none of auto, true, false, 1, 0"});
  }
  return DosboxXConf::Layout::Auto;
}

}  // namespace

DosboxXConf readDosboxXConf(std::string_view text, ConfigProblems& problems) {
  DosboxXConf conf;
  // Sections DOSBox-X knows but tarv does not read are inert here too: their names begin no
  // setting tarv takes. Before the first section, lines are inert in DOSBox-X as well.
  std::optional<Section> section;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    // The marks are taken off before the line loses its blanks, and only whole.
    if (line.size() > 10 && line.starts_with("#DOSBOX-X:")) line.remove_prefix(10);
    if (line.size() > 13 && line.starts_with("#DOSBOX-X-ADV:")) line.remove_prefix(14);
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == '\0') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close != std::string_view::npos) section = sectionNamed(line.substr(1, close - 1));
      continue;
    }
    if (!section || *section == Section::Other) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, equals));
    std::string_view value = trimmed(line.substr(equals + 1));
    if (value.size() > 1 && ((value.front() == '"' && value.back() == '"') ||
                             (value.front() == '\'' && value.back() == '\''))) {
      value = trimmed(value.substr(1, value.size() - 2));
    }
    if (*section == Section::Pc98 && encoding::equalIgnoringAsciiCase(name, "pc-98 force ibm keyboard layout")) {
      conf.layout = layoutOf(value, number, problems);
    } else if (*section == Section::Sdl && encoding::equalIgnoringAsciiCase(name, "mapperfile")) {
      conf.mapperFile = std::string(value);
    } else if (*section == Section::Sdl && encoding::equalIgnoringAsciiCase(name, "mapperfile_sdl2")) {
      conf.mapperFileSdl2 = std::string(value);
    }
  }
  return conf;
}

}  // namespace tarv::keymap::config
