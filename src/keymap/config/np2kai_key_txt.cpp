#include "keymap/config/np2kai_key_txt.h"

#include <string>

#include "encoding/ascii_case.h"
#include "keymap/config/np2kai_text_file.h"

namespace tarv::keymap::config {

namespace {

// key.txt's lines keep 255 bytes: NP2kai reads them into a buffer of 256.
constexpr std::size_t kLineBytes = 255;
constexpr std::size_t kSlotKeys = 3;
constexpr std::size_t kUserKeyKeys = 15;

struct KeyName {
  std::string_view name;
  std::uint8_t code;
};

// NP2kai's names, the same on either side of the separator.
constexpr KeyName kKeyNames[] = {
    {"ESC", 0x00},   {"1", 0x01},     {"2", 0x02},     {"3", 0x03},     {"4", 0x04},     {"5", 0x05},
    {"6", 0x06},     {"7", 0x07},     {"8", 0x08},     {"9", 0x09},     {"0", 0x0A},     {"-", 0x0B},
    {"^", 0x0C},     {"\\", 0x0D},    {"BS", 0x0E},    {"TAB", 0x0F},   {"Q", 0x10},     {"W", 0x11},
    {"E", 0x12},     {"R", 0x13},     {"T", 0x14},     {"Y", 0x15},     {"U", 0x16},     {"I", 0x17},
    {"O", 0x18},     {"P", 0x19},     {"@", 0x1A},     {"[", 0x1B},     {"RET", 0x1C},   {"ENTER", 0x1C},
    {"A", 0x1D},     {"S", 0x1E},     {"D", 0x1F},     {"F", 0x20},     {"G", 0x21},     {"H", 0x22},
    {"J", 0x23},     {"K", 0x24},     {"L", 0x25},     {";", 0x26},     {":", 0x27},     {"]", 0x28},
    {"Z", 0x29},     {"X", 0x2A},     {"C", 0x2B},     {"V", 0x2C},     {"B", 0x2D},     {"N", 0x2E},
    {"M", 0x2F},     {",", 0x30},     {".", 0x31},     {"/", 0x32},     {"_", 0x33},     {"SPC", 0x34},
    {"XFER", 0x35},  {"RLUP", 0x36},  {"RLDN", 0x37},  {"INS", 0x38},   {"DEL", 0x39},   {"UP", 0x3A},
    {"LEFT", 0x3B},  {"RIGHT", 0x3C}, {"DOWN", 0x3D},  {"HOME", 0x3E},  {"HMCR", 0x3E},  {"HELP", 0x3F},
    {"END", 0x3F},   {"[-]", 0x40},   {"[/]", 0x41},   {"[7]", 0x42},   {"[8]", 0x43},   {"[9]", 0x44},
    {"[*]", 0x45},   {"[4]", 0x46},   {"[5]", 0x47},   {"[6]", 0x48},   {"[+]", 0x49},   {"[1]", 0x4A},
    {"[2]", 0x4B},   {"[3]", 0x4C},   {"[=]", 0x4D},   {"[EQU]", 0x4D}, {"[0]", 0x4E},   {"[,]", 0x4F},
    {"[.]", 0x50},   {"NFER", 0x51},  {"VF1", 0x52},   {"VF2", 0x53},   {"VF3", 0x54},   {"VF4", 0x55},
    {"VF5", 0x56},   {"STOP", 0x60},  {"COPY", 0x61},  {"F1", 0x62},    {"F2", 0x63},    {"F3", 0x64},
    {"F4", 0x65},    {"F5", 0x66},    {"F6", 0x67},    {"F7", 0x68},    {"F8", 0x69},    {"F9", 0x6A},
    {"F10", 0x6B},   {"SHIFT", 0x70}, {"CAPS", 0x71},  {"KANA", 0x72},  {"GRPH", 0x73},  {"ALT", 0x73},
    {"CTRL", 0x74},  {"LWIN", 0x77},  {"RWIN", 0x78},  {"APP", 0x79},   {"RSHIFT", 0x7D},
};

std::optional<std::uint16_t> slotNamed(std::string_view name) {
  if (const std::optional<std::uint8_t> code = np2kaiKeyNamed(name)) return *code;
  if (encoding::equalIgnoringAsciiCase(name, "userkey1")) return kNp2kaiUserKey1;
  if (encoding::equalIgnoringAsciiCase(name, "userkey2")) return kNp2kaiUserKey2;
  return std::nullopt;
}

// NP2kai skips every byte from 0x01 to 0x20 before a word, tabs among them.
std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) >= 0x01 && static_cast<unsigned char>(s.front()) <= 0x20) {
    s.remove_prefix(1);
  }
  return s;
}

std::string_view upTo(std::string_view s, char c) { return s.substr(0, s.find(c)); }

}  // namespace

std::optional<std::uint8_t> np2kaiKeyNamed(std::string_view name) {
  for (const KeyName& k : kKeyNames) {
    if (encoding::equalIgnoringAsciiCase(k.name, name)) return k.code;
  }
  return std::nullopt;
}

std::vector<KeyTxtLine> readKeyTxt(std::string_view text, ConfigProblems& problems) {
  std::vector<KeyTxtLine> lines;
  const Np2kaiText file = np2kaiTextLines(text, kLineBytes);
  if (file.utf16) {
    problems.push_back({0, "NP2kai reads nothing of a UTF-16 file"});
    return lines;
  }
  for (const Np2kaiLine& l : file.lines) {
    const std::string_view line = skipBlanks(l.text);
    std::size_t separator = line.find('\t');
    if (separator == std::string_view::npos) separator = line.find('=');
    if (separator == std::string_view::npos) continue;
    const std::string_view before = line.substr(0, separator);
    const std::string_view name = upTo(before, ' ');
    const std::optional<std::uint16_t> slot = slotNamed(name);
    const std::string separatorName = line[separator] == '\t' ? "the TAB" : "'='";
    if (!slot) {
      // A line that names no slot is how key.txt holds a comment.
      if (!name.empty() && name.front() != '#' && !name.starts_with("//")) {
        problems.push_back({l.number, "NP2kai ignores this line: " + safeQuoted(name) + " is no key name"});
      }
      continue;
    }
    if (l.cut) problems.push_back({l.number, "NP2kai reads only the first 255 bytes of this line"});
    if (const std::string_view dropped = skipBlanks(before.substr(name.size())); !dropped.empty()) {
      problems.push_back({l.number, "NP2kai remaps " + safeQuoted(name) + " and ignores " + safeQuoted(dropped) + " before " +
                                        separatorName});
    }
    std::string_view rest = line.substr(separator + 1);
    if (line[separator] == '=' && name == "[" && rest.starts_with(']')) {
      problems.push_back({l.number, "NP2kai reads '[=]' before '=' as '[' and '] ...' after it: write [EQU]"});
    }
    const std::size_t kept = *slot >= kNp2kaiUserKey1 ? kUserKeyKeys : kSlotKeys;
    KeyTxtLine remap{l.number, *slot, {}};
    std::size_t known = 0;
    // NP2kai stops after 16 names it knows; it keeps 15 of them at most.
    bool more = true;
    while (more && known < 16) {
      rest = skipBlanks(rest);
      const std::size_t space = rest.find(' ');
      const std::string_view word = rest.substr(0, space);
      more = space != std::string_view::npos;
      if (more) rest.remove_prefix(space + 1);
      const std::optional<std::uint8_t> code = np2kaiKeyNamed(word);
      if (!code) {
        if (!word.empty()) problems.push_back({l.number, "NP2kai skips " + safeQuoted(word) + ": no key name"});
        continue;
      }
      ++known;
      if (remap.codes.size() < kept) remap.codes.push_back(*code);
    }
    if (known > kept) {
      std::string message = "NP2kai keeps only the first " + std::to_string(kept) + " keys of this line";
      if (known > kUserKeyKeys) message += " (and writes a 16th past its table)";
      problems.push_back({l.number, message});
    }
    if (remap.codes.empty()) {
      problems.push_back({l.number, "the key is disabled: no known key name after " + separatorName});
    }
    lines.push_back(std::move(remap));
  }
  return lines;
}

}  // namespace tarv::keymap::config
