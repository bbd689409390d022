#include "keyfile/full_width_forms.h"

#include <array>
#include <cstdint>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"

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

// One-byte form of each double-byte JIS code (row and cell), 0 where there is none.
class FoldTable {
 public:
  FoldTable() {
    add(kAsciiForms, 0x20);
    add(kKatakanaForms, 0xA1);
  }
  std::uint8_t find(std::uint8_t j1, std::uint8_t j2) const {
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    return table_[static_cast<std::size_t>((j1 - 0x21) * 94 + (j2 - 0x21))];
  }

 private:
  template <std::size_t N>
  void add(const std::string_view (&forms)[N], int first) {
    for (std::size_t i = 0; i < N; ++i) {
      if (forms[i] == "-") continue;
      const std::string s = encoding::sjis(forms[i]);
      const auto lead = static_cast<std::uint8_t>(s[0]);
      const auto trail = static_cast<std::uint8_t>(s[1]);
      const auto [j1, j2] = encoding::shiftJisToJis(lead, trail);
      table_[static_cast<std::size_t>((j1 - 0x21) * 94 + (j2 - 0x21))] =
          static_cast<std::uint8_t>(first + static_cast<int>(i));
    }
  }
  std::array<std::uint8_t, 94 * 94> table_{};
};

const FoldTable& foldTable() {
  static const FoldTable table;
  return table;
}

}  // namespace

std::string foldFullWidthForms(std::string_view text) {
  const FoldTable& table = foldTable();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (encoding::isShiftJisLeadByte(b) && i + 1 < text.size()) {
      const auto trail = static_cast<std::uint8_t>(text[i + 1]);
      const auto [j1, j2] = encoding::shiftJisToJis(b, trail);
      if (const std::uint8_t folded = table.find(j1, j2); folded != 0) {
        out.push_back(static_cast<char>(folded));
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
