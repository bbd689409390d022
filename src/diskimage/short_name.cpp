#include "diskimage/short_name.h"

#include <string_view>

#include "encoding/ascii_case.h"
#include "encoding/shift_jis.h"

namespace tarv::diskimage {

namespace {

constexpr std::uint8_t kDeletedMark = 0xE5;
constexpr std::uint8_t kKeptE5 = 0x05;
constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";

// Copies one part of the name (the name or the extension) upper-cased into `out`, at most
// `room` bytes: false when it does not fit or holds a byte no name may.
bool packPart(std::string_view part, std::uint8_t* out, std::size_t room) {
  if (part.size() > room) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(part[i]);
    if (encoding::isShiftJisLeadByte(b)) {
      if (i + 1 >= part.size() || !encoding::isShiftJisTrailByte(static_cast<std::uint8_t>(part[i + 1]))) return false;
      out[i] = b;
      out[i + 1] = static_cast<std::uint8_t>(part[i + 1]);
      ++i;
      continue;
    }
    if (b <= 0x20 || b == 0x7F || kForbidden.find(static_cast<char>(b)) != std::string_view::npos) return false;
    out[i] = encoding::asciiUpper(b);
  }
  return true;
}

// The name's bytes folded as DOS folds them: ASCII letters to upper case, never the second
// byte of a Shift-JIS character.
PackedName folded(const PackedName& name) {
  PackedName out = name;
  if (out[0] == kKeptE5) out[0] = kDeletedMark;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The name's 8 bytes and the extension's 3 each begin a character afresh.
    if (encoding::isShiftJisLeadByte(out[i]) && i != 7 && i + 1 < out.size()) {
      ++i;
      continue;
    }
    out[i] = encoding::asciiUpper(out[i]);
  }
  if (out[0] == kDeletedMark) out[0] = kKeptE5;
  return out;
}

}  // namespace

std::optional<PackedName> packName(std::string_view name) {
  PackedName packed;
  packed.fill(' ');
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty()) return std::nullopt;  // also "." and ".."
  if (dot != std::string_view::npos && extension.empty()) return std::nullopt;
  if (!packPart(base, packed.data(), 8) || !packPart(extension, packed.data() + 8, 3)) return std::nullopt;
  if (packed[0] == kDeletedMark) packed[0] = kKeptE5;
  return packed;
}

std::string nameText(const PackedName& packed) {
  std::string base(packed.begin(), packed.begin() + 8);
  std::string extension(packed.begin() + 8, packed.end());
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!extension.empty() && extension.back() == ' ') extension.pop_back();
  if (!base.empty() && static_cast<std::uint8_t>(base[0]) == kKeptE5) base[0] = static_cast<char>(kDeletedMark);
  return extension.empty() ? base : base + "." + extension;
}

bool sameName(const PackedName& a, const PackedName& b) { return folded(a) == folded(b); }

}  // namespace tarv::diskimage
