#include "encoding/japanese_forms.h"

#include <iconv.h>

#include <optional>

#include "encoding/ascii_stand_ins.h"
#include "encoding/control_characters.h"
#include "encoding/east_asian_width.h"
#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "encoding/utf8.h"

namespace tarv::encoding {

namespace {

constexpr int kFirstRow = 0x21;
// 127 rows of 94 cells, 11,938 entries. Rows above 0x7E can succeed only for Shift-JIS; lookUp
// refuses them for EUC-JP.
constexpr int kRowCount = 0x9F - kFirstRow + 1;
constexpr int kFirstCell = 0x21;
constexpr int kCellCount = 0x7E - kFirstCell + 1;

constexpr std::string_view kShiftJisGeta = "\x81\xAC";
constexpr std::string_view kEucJpGeta = "\xA2\xAE";
constexpr std::uint8_t kEucSingleShift2 = 0x8E;  // before a half-width katakana byte

iconv_t openDecoder(const std::string& codeset) { return iconv_open("UTF-8", codeset.c_str()); }

}  // namespace

// Holds the byte pair itself, so that wide() can return a view into the table instead of a new
// string.
struct JapaneseForms::Entry {
  std::array<char, 2> bytes{};
  std::uint8_t state = 0;  // 0: not looked up yet; 1: a character; 2: none
};

JapaneseForms::JapaneseForms(const TerminalCodeset& codeset)
    : encoding_(codeset.encoding),
      codeset_(codeset.name),
      decoder_(openDecoder(codeset.name)),
      entries_(std::make_unique<Entry[]>(static_cast<std::size_t>(kRowCount) * kCellCount)) {
  // A name the locale gave but iconv does not know: the encoding's usual name.
  if (decoder_ == reinterpret_cast<void*>(-1)) {
    // If this name fails too, the decoder stays invalid and lookUp accepts pairs without asking
    // iconv.
    codeset_ = encoding_ == TerminalEncoding::EucJp ? "EUC-JP" : "SHIFT_JIS";
    decoder_ = openDecoder(codeset_);
  }
}

JapaneseForms::~JapaneseForms() {
  if (decoder_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(decoder_));
}

std::string_view JapaneseForms::missingWide() const {
  return encoding_ == TerminalEncoding::EucJp ? kEucJpGeta : kShiftJisGeta;
}

bool JapaneseForms::lookUp(std::uint8_t j1, std::uint8_t j2, Entry& e) {
  if (encoding_ == TerminalEncoding::EucJp) {
    if (j1 > 0x7E) return false;  // EUC-JP has JIS X 0208's rows only
    e.bytes = {static_cast<char>(j1 | 0x80), static_cast<char>(j2 | 0x80)};
  } else {
    const auto [lead, trail] = jisToShiftJis(j1, j2);
    if (!isShiftJisLeadByte(lead)) return false;
    e.bytes = {static_cast<char>(lead), static_cast<char>(trail)};
  }
  if (decoder_ == reinterpret_cast<void*>(-1)) return true;  // no way to ask: trust the arithmetic
  // The codeset's own answer: one character that a terminal can be relied on to draw.
  iconv(static_cast<iconv_t>(decoder_), nullptr, nullptr, nullptr, nullptr);
  char* in = e.bytes.data();
  std::size_t inLeft = e.bytes.size();
  char utf8[8];
  char* out = utf8;
  std::size_t outLeft = sizeof utf8;
  if (iconv(static_cast<iconv_t>(decoder_), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0) {
    return false;
  }
  const std::optional<char32_t> character =
      singleUtf8Character(std::string_view(utf8, static_cast<std::size_t>(out - utf8)));
  if (!character) return false;
  const char32_t cp = *character;
  return !(cp == 0xFFFD || isControlCharacter(cp) || (cp >= 0xE000 && cp <= 0xF8FF));
}

// The view stays valid as long as this object lives. A first request changes the table and the
// decoder's state, so threads sharing one object need a lock.
std::string_view JapaneseForms::wide(std::uint8_t j1, std::uint8_t j2) {
  if (j1 < kFirstRow || j1 >= kFirstRow + kRowCount || j2 < kFirstCell || j2 >= kFirstCell + kCellCount) {
    return missingWide();
  }
  // JIS 0x30 0x21 is row 15, cell 0, and so entry 15 * 94 + 0 = 1410.
  Entry& e = entries_[static_cast<std::size_t>(j1 - kFirstRow) * kCellCount + static_cast<std::size_t>(j2 - kFirstCell)];
  if (e.state == 0) e.state = lookUp(j1, j2, e) ? 1 : 2;
  return e.state == 1 ? std::string_view(e.bytes.data(), e.bytes.size()) : missingWide();
}

// In EUC-JP a half-width katakana takes two bytes but one column, so the result's length is not
// its width.
std::string JapaneseForms::narrow(char32_t cp) const {
  if (isHalfWidthKatakana(cp)) {
    const auto kana = static_cast<char>(halfWidthKatakanaByteOf(cp));
    if (encoding_ == TerminalEncoding::EucJp) return {static_cast<char>(kEucSingleShift2), kana};
    return std::string(1, kana);
  }
  return std::string(1, asciiStandIn(cp));
}

std::string JapaneseForms::text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = decodeUtf8(utf8);
    // Bytes that do not decode are dropped one at a time, each leaving a '?', so the loop always
    // moves forward.
    if (step.length == 0) {
      out += '?';
      utf8.remove_prefix(1);
      continue;
    }
    const char32_t cp = step.codePoint;
    // ASCII passes unchanged, line breaks and other controls included; narrow() would turn those
    // into '?'.
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (eastAsianWidth(cp) == EastAsianWidth::Wide) {
      // The character's JIS code, found through its Shift-JIS form (CP932, whose table the
      // tool's texts come from), whatever the terminal's own table maps it from.
      const std::optional<std::string> pair = utf8ToShiftJis(utf8.substr(0, step.length));
      // Only a double-byte form has a JIS row and cell to convert.
      if (pair && pair->size() == 2 && isShiftJisLeadByte(static_cast<std::uint8_t>((*pair)[0]))) {
        const auto [j1, j2] = shiftJisToJis(static_cast<std::uint8_t>((*pair)[0]), static_cast<std::uint8_t>((*pair)[1]));
        out += wide(j1, j2);
      } else {
        out += missingWide();
      }
    } else {
      // Characters of doubtful width come here too, so a box-drawing line becomes '-' and takes
      // one column.
      out += narrow(cp);
    }
    utf8.remove_prefix(step.length);
  }
  return out;
}

}  // namespace tarv::encoding
