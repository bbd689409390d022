#include "keyfile/full_width_forms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "encoding/cp932_characters.h"
#include "encoding/shift_jis.h"
#include "encoding/utf8.h"

namespace tarv::keyfile {

namespace {

// The full-width form of each ASCII character 0x20-0x7E, in order. The PC-9801 shows 0x5C
// as the yen sign and 0x7E as the overline, so those are their full-width forms. The
// full-width comma and closing double quote are marked "-": a field does not read them as
// "," and '"'.
constexpr std::string_view kAsciiForms[] = {
    "　", "！", "-",  "＃", "＄", "％", "＆", "’", "（", "）", "＊", "＋", "-",  "－", "．", "／",
    "０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "：", "；", "＜", "＝", "＞", "？",
    "＠", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ",
    "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ", "Ｘ", "Ｙ", "Ｚ", "［", "￥", "］", "＾", "＿",
    "｀", "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ", "ｎ", "ｏ",
    "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ", "ｘ", "ｙ", "ｚ", "｛", "｜", "｝", "￣",
};

// The full-width form of each half-width katakana 0xA1-0xDF, in order.
constexpr std::string_view kKatakanaForms[] = {
    "。", "「", "」", "、", "・", "ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ッ", "ー",
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
    "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ",
    "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン", "゛", "゜",
};

constexpr std::size_t kRows = 94;
constexpr std::size_t kCells = 94;

// The JIS X 0208 code CP932 writes `character` as, row * 94 + cell from 0; none when it
// writes it as no double-byte code of those rows.
constexpr std::optional<std::size_t> jisIndexOf(std::string_view character) {
  const std::optional<char32_t> cp = encoding::singleUtf8Character(character);
  if (!cp) return std::nullopt;
  const std::optional<std::uint16_t> code = encoding::cp932CodeOf(*cp);
  if (!code || *code <= 0xFF) return std::nullopt;
  const auto [j1, j2] = encoding::shiftJisToJis(static_cast<std::uint8_t>(*code >> 8), static_cast<std::uint8_t>(*code));
  if (j1 < 0x21 || j1 >= 0x21 + kRows || j2 < 0x21 || j2 >= 0x21 + kCells) return std::nullopt;
  return static_cast<std::size_t>(j1 - 0x21) * kCells + static_cast<std::size_t>(j2 - 0x21);
}

// One-byte form of each double-byte JIS code (row and cell), 0 where there is none; made
// when the tool is built, so a key file's read converts nothing.
using FoldTable = std::array<std::uint8_t, kRows * kCells>;

template <std::size_t N>
constexpr bool add(FoldTable& table, const std::string_view (&forms)[N], int first) {
  for (std::size_t i = 0; i < N; ++i) {
    if (forms[i] == "-") continue;
    const std::optional<std::size_t> at = jisIndexOf(forms[i]);
    if (!at || table[*at] != 0) return false;
    table[*at] = static_cast<std::uint8_t>(first + static_cast<int>(i));
  }
  return true;
}

struct MadeTable {
  FoldTable table{};
  bool complete = false;  // every form found, none twice
};

constexpr MadeTable makeTable() {
  MadeTable made;
  made.complete = add(made.table, kAsciiForms, 0x20) && add(made.table, kKatakanaForms, 0xA1);
  return made;
}

constexpr MadeTable kMade = makeTable();
static_assert(kMade.complete, "a full-width form with no JIS X 0208 code");

std::uint8_t folded(std::uint8_t j1, std::uint8_t j2) {
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
  return kMade.table[static_cast<std::size_t>(j1 - 0x21) * kCells + static_cast<std::size_t>(j2 - 0x21)];
}

}  // namespace

std::string foldFullWidthForms(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (encoding::isShiftJisLeadByte(b) && i + 1 < text.size()) {
      const auto trail = static_cast<std::uint8_t>(text[i + 1]);
      const auto [j1, j2] = encoding::shiftJisToJis(b, trail);
      if (const std::uint8_t one = folded(j1, j2); one != 0) {
        out.push_back(static_cast<char>(one));
        ++i;
        continue;
      }
      out.push_back(text[i]);
      out.push_back(text[++i]);
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace tarv::keyfile
