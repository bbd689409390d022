#include "keymap/config/mame_sequence.h"

#include <array>
#include <cstdint>
#include <optional>

#include "encoding/ascii_case.h"
#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {

namespace {

// A sequence holds this many codes and operators; MAME drops what would go past.
constexpr std::size_t kSequenceLength = 16;
// MAME parts a code token at `_` into this many pieces and ignores the rest.
constexpr std::size_t kTokenPieces = 6;

// The items of MAME's keyboard, by their tokens: what a key's code names. (COMMAPAD and
// EQUALSPAD come from the keyboard itself rather than MAME's table; MAME 0.251 takes both.)
constexpr std::string_view kKeyboardItems[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "ESC", "TILDE", "MINUS", "EQUALS", "BACKSPACE", "TAB", "OPENBRACE", "CLOSEBRACE", "ENTER", "COLON",
    "QUOTE", "BACKSLASH", "BACKSLASH2", "COMMA", "STOP", "SLASH", "SPACE", "INSERT", "DEL", "HOME", "END",
    "PGUP", "PGDN", "LEFT", "RIGHT", "UP", "DOWN", "0PAD", "1PAD", "2PAD", "3PAD", "4PAD", "5PAD", "6PAD",
    "7PAD", "8PAD", "9PAD", "SLASHPAD", "ASTERISK", "MINUSPAD", "PLUSPAD", "DELPAD", "ENTERPAD", "BSPAD",
    "TABPAD", "00PAD", "000PAD", "PRTSCR", "PAUSE", "LSHIFT", "RSHIFT", "LCONTROL", "RCONTROL", "LALT",
    "RALT", "SCRLOCK", "NUMLOCK", "CAPSLOCK", "LWIN", "RWIN", "MENU", "CANCEL", "COMMAPAD", "EQUALSPAD",
};
constexpr std::size_t kStandardKeyboardItems = std::size(kKeyboardItems) - 2;  // all but the last two

bool isStandardKeyboardItem(std::string_view item) {
  for (std::size_t i = 0; i < kStandardKeyboardItems; ++i) {
    if (kKeyboardItems[i] == item) return true;
  }
  return false;
}

bool isKeyboardItem(std::string_view item) {
  for (const std::string_view k : kKeyboardItems) {
    if (k == item) return true;
  }
  return false;
}

// The items of MAME's table that are no key: axes, buttons, hats and the extra switches,
// axes and relative items a device may add.
bool isOtherStandardItem(std::string_view item) {
  for (const std::string_view k : {"XAXIS", "YAXIS", "ZAXIS", "RXAXIS", "RYAXIS", "RZAXIS", "SLIDER1", "SLIDER2",
                                   "START", "SELECT"}) {
    if (k == item) return true;
  }
  const auto numbered = [&](std::string_view prefix, int last, std::string_view suffix = {}) {
    if (!item.starts_with(prefix) || !item.ends_with(suffix)) return false;
    const std::string_view digits = item.substr(prefix.size(), item.size() - prefix.size() - suffix.size());
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') return false;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= last;
  };
  for (const std::string_view direction : {"UP", "DOWN", "LEFT", "RIGHT"}) {
    if (numbered("HAT", 4, direction)) return true;
  }
  return numbered("BUTTON", 32) || numbered("ADDSW", 16) || numbered("ADDAXIS", 16) || numbered("ADDREL", 16);
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> words) {
  for (const std::string_view w : words) {
    if (s == w) return true;
  }
  return false;
}

// sscanf's %d, as MAME reads a device's number: a sign, then the digits up to another byte.
std::optional<long> leadingNumber(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  long n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000) n = n * 10 + (s[i++] - '0');
  return negative ? -n : n;
}

struct Code {
  std::string token;     // as MAME writes it back, for a key; else as written
  bool pressable;        // a key of the one keyboard MAME is taken to have
};

// What MAME makes of a code token; nothing for one it drops.
std::optional<Code> codeOf(const std::string& written) {
  std::array<std::string_view, kTokenPieces> piece;
  std::size_t pieces = 0;
  std::string_view rest = written;
  while (pieces < kTokenPieces) {
    const std::size_t score = rest.find('_');
    piece[pieces++] = rest.substr(0, score);
    if (score == std::string_view::npos) break;
    rest.remove_prefix(score + 1);
  }
  const std::string_view deviceClass = piece[0];
  if (!isOneOf(deviceClass, {"KEYCODE", "MOUSECODE", "GUNCODE", "JOYCODE"})) return std::nullopt;
  std::size_t at = 1;
  long device = 0;
  if (pieces > 2) {
    if (const std::optional<long> n = leadingNumber(piece[1])) {
      device = *n - 1;
      ++at;
    }
  }
  if (at >= pieces) return std::nullopt;
  const std::string_view item = piece[at++];
  const bool keyboard = deviceClass == "KEYCODE";
  const bool standard = isStandardKeyboardItem(item) || isOtherStandardItem(item);
  // An item outside MAME's table is looked for among the device's own, which only the
  // keyboard (the first one) has here.
  if (!standard && !(keyboard && device == 0 && isKeyboardItem(item))) return std::nullopt;
  std::string_view modifier;
  if (at < pieces && isOneOf(piece[at], {"REVERSE", "POS", "NEG", "LEFT", "RIGHT", "UP", "DOWN"})) modifier = piece[at++];
  std::string_view itemClass;
  if (at < pieces && isOneOf(piece[at], {"SWITCH", "ABSOLUTE", "RELATIVE"})) itemClass = piece[at++];
  if (at != pieces) return std::nullopt;
  const bool key = keyboard && device == 0 && isKeyboardItem(item);
  if (!key) return Code{written, false};
  std::string token = "KEYCODE_" + std::string(item);
  if (!modifier.empty()) token += "_" + std::string(modifier);
  if (!itemClass.empty() && itemClass != "SWITCH") token += "_" + std::string(itemClass);
  return Code{token, true};
}

enum class Kind { Or, Not, Default, Code };
struct Entry {
  Kind kind;
  Code code;
  bool internal() const { return kind != Kind::Code; }
};

// Whether MAME keeps a sequence it has read: one with nothing pressable left, once the
// codes no device has are taken out with the operators before them, it does not.
bool somethingPressable(const std::vector<Entry>& seq) {
  std::vector<const Entry*> cleaned;
  for (const Entry& e : seq) {
    if (!e.internal() && !e.code.pressable) {
      while (!cleaned.empty() && cleaned.back()->internal()) cleaned.pop_back();
    } else if (!cleaned.empty() || !e.internal() || e.kind == Kind::Not) {
      cleaned.push_back(&e);
    }
  }
  return !cleaned.empty();
}

std::vector<std::vector<std::string>> alternativesOf(const std::vector<Entry>& seq) {
  std::vector<std::vector<std::string>> alternatives;
  std::vector<std::string> group;
  bool negate = false;
  const auto close = [&] {
    if (!group.empty()) alternatives.push_back(std::move(group));
    group.clear();
    negate = false;
  };
  for (const Entry& e : seq) {
    if (e.kind == Kind::Or) {
      close();
    } else if (e.kind == Kind::Not) {
      negate = true;
    } else {
      if (negate) group.emplace_back("NOT");
      group.push_back(e.kind == Kind::Default ? "DEFAULT" : e.code.token);
      negate = false;
    }
  }
  close();
  return alternatives;
}

}  // namespace

MameSequence parseMameSequence(std::string_view text, ConfigProblems& problems, std::size_t line) {
  MameSequence result;
  if (text == "NONE") {
    result.none = true;
    return result;
  }
  std::vector<Entry> seq;
  bool full = false;
  const auto add = [&](Entry e, const std::string& token) {
    if (seq.size() < kSequenceLength) {
      seq.push_back(std::move(e));
    } else if (!full) {
      full = true;
      problems.push_back({line, "MAME keeps 16 codes and operators of a sequence: it drops " + safeQuoted(token) +
                                    " and what follows"});
    }
  };
  std::size_t operators = 0;  // those since the last code, which a dropped token takes along
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isCSpace(text[i])) ++i;
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !isCSpace(text[i])) ++i;
    const std::string token = encoding::asciiUpperCased(text.substr(start, i - start));
    if (token == "OR" || token == "NOT") {
      ++operators;
      add({token == "OR" ? Kind::Or : Kind::Not, {}}, token);
    } else if (token == "DEFAULT") {
      operators = 0;
      add({Kind::Default, {}}, token);
    } else if (const std::optional<Code> code = codeOf(token)) {
      operators = 0;
      add({Kind::Code, *code}, token);
    } else {
      problems.push_back({line, "MAME drops " + safeQuoted(text.substr(start, i - start)) +
                                    (operators > 0 ? " with the operators before it" : "") +
                                    ": no input it knows"});
      for (; operators > 0; --operators) {
        if (!seq.empty()) seq.pop_back();
      }
    }
  }
  if (!seq.empty() && seq.front().kind == Kind::Default) {
    result.isDefault = true;
    return result;
  }
  if (!seq.empty() && !somethingPressable(seq)) {
    problems.push_back({line, "MAME keeps the key's sequence as it was: nothing in " + safeQuoted(text) +
                                  " can be pressed"});
    result.isDefault = true;
    return result;
  }
  result.alternatives = alternativesOf(seq);
  return result;
}

}  // namespace tarv::keymap::config
