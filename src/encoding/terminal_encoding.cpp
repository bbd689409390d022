#include "encoding/terminal_encoding.h"

#include <array>

#include "encoding/ascii_case.h"

namespace tarv::encoding {

namespace {

// Upper case, without '-' and '_': "Shift_JIS" and "SHIFT-JIS" are one name.
std::string folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    out += asciiUpper(c);
  }
  return out;
}

// Entries must be in folded form, upper case without dashes or underscores, or they can never
// match: "Windows-31J" is compared as WINDOWS31J.
constexpr std::array<std::string_view, 5> kShiftJisNames = {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI"};
constexpr std::array<std::string_view, 3> kEucJpNames = {"EUCJP", "EUCJPMS", "UJIS"};

bool isOneOf(const std::string& name, const auto& names) {
  for (std::string_view n : names) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

TerminalCodeset terminalCodesetOf(std::string_view codeset) {
  const std::string name = folded(codeset);
  if (name == "UTF8") return {TerminalEncoding::Utf8, std::string(codeset), true};
  if (isOneOf(name, kShiftJisNames)) return {TerminalEncoding::ShiftJis, std::string(codeset), true};
  if (isOneOf(name, kEucJpNames)) return {TerminalEncoding::EucJp, std::string(codeset), true};
  return {TerminalEncoding::Utf8, "UTF-8", false};
}

}  // namespace tarv::encoding
