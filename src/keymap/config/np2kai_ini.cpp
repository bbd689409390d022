#include "keymap/config/np2kai_ini.h"

#include <cstdint>

#include "encoding/ascii_case.h"
#include "keymap/config/np2kai_text_file.h"

namespace tarv::keymap::config {

namespace {

// A cfg line keeps 511 bytes: NP2kai reads it into a buffer of 512.
constexpr std::size_t kLineBytes = 511;

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the letters and digits of `value` begin with those of `word`, without case:
// NP2kai's test that takes "DOS/V" for DOS and "key-101" for KEY101.
bool lettersAndDigitsBeginWith(std::string_view value, std::string_view word) {
  std::string kept;
  for (const char c : value) {
    if (isAsciiAlnum(c)) kept += c;
  }
  return encoding::startsWithIgnoringAsciiCase(kept, word);
}

// true for the 101 table, false for 106, nothing for a value NP2kai leaves alone.
std::optional<bool> keyboardTable(std::string_view value) {
  if (lettersAndDigitsBeginWith(value, "DOS")) return false;
  for (const std::string_view name : {"JIS", "106", "JP", "PCAT", "AT"}) {
    if (encoding::equalIgnoringAsciiCase(value, name)) return false;
  }
  if (lettersAndDigitsBeginWith(value, "KEY101")) return true;
  for (const std::string_view name : {"ASCII", "EN", "US", "101"}) {
    if (encoding::equalIgnoringAsciiCase(value, name)) return true;
  }
  return std::nullopt;
}

struct ByteNumber {
  unsigned value;
  bool plain;  // the whole value was the number, and it fits a byte
};

ByteNumber byteNumber(std::string_view value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  const std::size_t digitsStart = i;
  std::uint64_t number = 0;  // wraps as NP2kai's unsigned long does; only its low byte counts
  bool beyondByte = false;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
    number = number * 10 + static_cast<unsigned>(value[i++] - '0');
    beyondByte = beyondByte || number > 255;
  }
  const bool digits = i > digitsStart;
  if (negative) number = 0 - number;
  const auto byte = static_cast<unsigned>(number & 0xFF);
  const bool plain = digits && i == value.size() && !negative && !beyondByte;
  return {byte, plain};
}

void readByte(std::optional<unsigned>& into, std::string_view name, std::string_view value, std::size_t line,
              ConfigProblems& problems) {
  const ByteNumber n = byteNumber(value);
  into = n.value;
  if (!n.plain) {
    problems.push_back({line, "NP2kai reads " + std::string(name) + " " + safeQuoted(value) + " as " +
                                  std::to_string(n.value) + ": it takes a number from 0 to 255"});
  }
}

}  // namespace

Np2kaiIni readNp2kaiIni(std::string_view text, std::string_view section, ConfigProblems& problems) {
  Np2kaiIni ini;
  const Np2kaiText file = np2kaiTextLines(text, kLineBytes);
  if (file.utf16) {
    problems.push_back({0, "NP2kai reads nothing of a UTF-16 file"});
    return ini;
  }
  bool inSection = false;
  for (const Np2kaiLine& l : file.lines) {
    std::string_view line = trimSpaces(l.text);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSection = encoding::equalIgnoringAsciiCase(trimSpaces(line.substr(1, line.size() - 2)), section);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !inSection) continue;
    const std::string_view name = trimSpaces(line.substr(0, equals));
    std::string_view value = trimSpaces(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = trimSpaces(value.substr(1, value.size() - 2));
    }
    const bool known = encoding::equalIgnoringAsciiCase(name, "keyboard") || encoding::equalIgnoringAsciiCase(name, "xrollkey") ||
                       encoding::equalIgnoringAsciiCase(name, "biospath") || encoding::equalIgnoringAsciiCase(name, "F12_COPY") ||
                       encoding::equalIgnoringAsciiCase(name, "F11_KEY_");
    if (known && l.cut) {
      problems.push_back({l.number, "NP2kai reads only the first 511 bytes of this line"});
    }
    if (encoding::equalIgnoringAsciiCase(name, "keyboard")) {
      if (const std::optional<bool> table = keyboardTable(value)) {
        ini.keyboard101 = *table;
      } else {
        problems.push_back({l.number, "NP2kai ignores this line: " + safeQuoted(value) +
                                          " is no keyboard it knows (106, JIS, JP, PCAT, AT, DOS..., 101, ASCII, EN, "
                                          "US, KEY101...)"});
      }
    } else if (encoding::equalIgnoringAsciiCase(name, "xrollkey")) {
      ini.xrollkey = encoding::equalIgnoringAsciiCase(value, "true");
      if (!encoding::equalIgnoringAsciiCase(value, "true") && !encoding::equalIgnoringAsciiCase(value, "false")) {
        problems.push_back({l.number, "NP2kai reads xrollkey " + safeQuoted(value) + " as false: only 'true' is true"});
      }
    } else if (encoding::equalIgnoringAsciiCase(name, "biospath")) {
      ini.biospath = std::string(value);
    } else if (encoding::equalIgnoringAsciiCase(name, "F12_COPY")) {
      readByte(ini.f12Copy, "F12_COPY", value, l.number, problems);
    } else if (encoding::equalIgnoringAsciiCase(name, "F11_KEY_")) {
      readByte(ini.f11Key, "F11_KEY_", value, l.number, problems);
    }
  }
  return ini;
}

}  // namespace tarv::keymap::config
