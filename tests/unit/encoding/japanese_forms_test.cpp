// The locale's codeset to an encoding, and characters in Shift-JIS and EUC-JP at the widths
// a UTF-8 terminal gives them.

#include "encoding/japanese_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/ascii_stand_ins.h"
#include "encoding/east_asian_width.h"
#include "encoding/terminal_encoding.h"
#include "encoding/utf8.h"

namespace tarv::encoding {
namespace {

// Checks how a locale's codeset name selects an encoding, and how characters then become Shift-JIS
// or EUC-JP bytes that take as many columns as their UTF-8 source. Fixed codesets feed the tables
// for double-byte and single-column characters. Whole texts are checked by two column counters,
// one reading the encoded bytes and one the UTF-8. A character without a form must still fill its
// width: a geta mark for two columns, an ASCII look-alike or a question mark for one.
const TerminalCodeset kShiftJis{TerminalEncoding::ShiftJis, "SHIFT_JIS", true};
// It has the same encoding value as kShiftJis, so the name alone tells them apart: JIS 2D 21
// becomes 87 40 here and the geta mark there.
const TerminalCodeset kCp932{TerminalEncoding::ShiftJis, "CP932", true};
const TerminalCodeset kEucJp{TerminalEncoding::EucJp, "EUC-JP", true};

TEST(TerminalCodeset, FromTheLocalesCodesetName) {
  const struct {
    const char* codeset;
    TerminalEncoding encoding;
    // Tells a real UTF-8 locale from the fallback: UTF-8 and ISO-8859-1 both give Utf8, but only
    // the first is understood.
    bool understood;
    const char* why;
  } cases[] = {
      {"UTF-8", TerminalEncoding::Utf8, true, "what nl_langinfo says for C.UTF-8"},
      {"utf8", TerminalEncoding::Utf8, true, "a locale name's spelling"},
      {"SHIFT_JIS", TerminalEncoding::ShiftJis, true, "ja_JP.SJIS"},
      {"Shift-JIS", TerminalEncoding::ShiftJis, true, "any case, dash or underscore"},
      {"SJIS", TerminalEncoding::ShiftJis, true, "the name in ja_JP.SJIS itself"},
      {"CP932", TerminalEncoding::ShiftJis, true, "Microsoft's Shift-JIS"},
      {"WINDOWS-31J", TerminalEncoding::ShiftJis, true, "its registered name"},
      {"EUC-JP", TerminalEncoding::EucJp, true, "ja_JP.eucJP"},
      {"eucJP", TerminalEncoding::EucJp, true, "the name in ja_JP.eucJP"},
      {"UJIS", TerminalEncoding::EucJp, true, "EUC-JP's old name"},
      {"ANSI_X3.4-1968", TerminalEncoding::Utf8, false, "C and POSIX: UTF-8 all the same"},
      {"ISO-8859-1", TerminalEncoding::Utf8, false, "Latin-1"},
      {"EUC-KR", TerminalEncoding::Utf8, false, "an East Asian encoding that is not Japanese"},
      {"", TerminalEncoding::Utf8, false, "nothing known"},
  };
  for (const auto& c : cases) {
    const TerminalCodeset codeset = terminalCodesetOf(c.codeset);
    EXPECT_EQ(codeset.encoding, c.encoding) << c.why;
    EXPECT_EQ(codeset.understood, c.understood) << c.why;
    // The name is pinned only for understood codesets; the fallback cases leave it open.
    if (c.understood) {
      EXPECT_EQ(codeset.name, c.codeset) << "iconv is asked by the locale's own name";
    }
  }
}

TEST(JapaneseForms, DoubleByteCharactersByTheirJisCode) {
  const struct {
    const TerminalCodeset& codeset;
    // JIS bytes and not text, so that a case can name a cell with no character (29 21) or one
    // outside the table (20 21).
    std::uint8_t j1, j2;
    std::string bytes;
    const char* why;
  } cases[] = {
      {kShiftJis, 0x24, 0x22, "\x82\xA0", "あ in Shift-JIS"},
      {kEucJp, 0x24, 0x22, "\xA4\xA2", "あ in EUC-JP"},
      {kShiftJis, 0x21, 0x21, "\x81\x40", "the ideographic space that pads the labels"},
      {kShiftJis, 0x21, 0x41, "\x81\x60", "the wave dash, which CP932 and SHIFT_JIS map to two code points"},
      {kShiftJis, 0x29, 0x21, "\x81\xAC", "row 9 has no characters: the geta mark"},
      {kEucJp, 0x29, 0x21, "\xA2\xAE", "the geta mark of EUC-JP"},
      {kCp932, 0x2D, 0x21, "\x87\x40", "①, an NEC row that CP932 has"},
      {kShiftJis, 0x2D, 0x21, "\x81\xAC", "but plain SHIFT_JIS has not"},
      {kEucJp, 0x2D, 0x21, "\xA2\xAE", "nor EUC-JP"},
      {kCp932, 0x7F, 0x21, "\x81\xAC", "CP932's user-defined rows: no terminal can be relied on for them"},
      {kEucJp, 0x7F, 0x21, "\xA2\xAE", "EUC-JP has no rows beyond JIS X 0208's"},
      {kShiftJis, 0x20, 0x21, "\x81\xAC", "no JIS row 0x20"},
      {kShiftJis, 0x30, 0x7F, "\x81\xAC", "no JIS cell 0x7F"},
  };
  for (const auto& c : cases) {
    JapaneseForms forms(c.codeset);
    // A refused cell still yields two bytes and two columns, so what follows it on the row does
    // not shift.
    EXPECT_EQ(forms.wide(c.j1, c.j2), c.bytes) << c.why;
  }
}

TEST(JapaneseForms, SingleColumnCharacters) {
  const struct {
    char32_t character;
    std::string shiftJis;
    std::string eucJp;
    const char* why;
  } cases[] = {
      {U'A', "A", "A", "ASCII as itself"},
      {U'\\', "\\", "\\", "the backslash as itself"},
      {U'¥', "\\", "\\", "the yen sign: 0x5C, which a Shift-JIS terminal draws as ¥"},
      {U'ｱ', "\xB1", "\x8E\xB1", "half-width katakana: one byte, or EUC-JP's single shift and the byte"},
      {U'ﾟ', "\xDF", "\x8E\xDF", "the last half-width katakana"},
      {U'─', "-", "-", "line drawing has only a double-byte form: a look-alike"},
      {U'┼', "+", "+", "a crossing"},
      {U'↑', "^", "^", "an arrow"},
      {U'·', ".", ".", "the middle dot of f·1"},
      {U'é', "?", "?", "no form and no look-alike"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JapaneseForms(kShiftJis).narrow(c.character), c.shiftJis) << c.why;
    EXPECT_EQ(JapaneseForms(kEucJp).narrow(c.character), c.eucJp) << c.why;
  }
}

// Columns on a terminal of that encoding: a double-byte character two, anything else one.
int columnsIn(TerminalEncoding encoding, std::string_view bytes) {
  int columns = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    // Without this branch 8E B1 would count three columns, one for 8E and two for B1 taken as a
    // lead byte, and the byte after it would be swallowed.
    if (encoding == TerminalEncoding::EucJp && b == 0x8E) {
      ++columns;
      ++i;
    } else if (encoding == TerminalEncoding::EucJp ? b >= 0xA1 : ((b >= 0x81 && b <= 0x9F) || b >= 0xE0)) {
      columns += 2;
      // The trail byte is stepped over unread, because it can look like ASCII: in 83 5E, which is
      // タ, the second byte is also ^.
      ++i;
    } else {
      // In Shift-JIS this takes in the half-width katakana, 0xA1 to 0xDF. Control bytes count one
      // here and in utf8Columns alike, so they do not upset the comparison.
      ++columns;
    }
  }
  return columns;
}

// Counts InDoubt characters such as ─ as one column, matching the one-column look-alikes they
// become. The text must be valid UTF-8: a refused character has length 0, so nothing would be
// removed and the loop would not end.
int utf8Columns(std::string_view utf8) {
  int columns = 0;
  while (!utf8.empty()) {
    const Utf8Step step = decodeUtf8(utf8);
    columns += eastAsianWidth(step.codePoint) == EastAsianWidth::Wide ? 2 : 1;
    utf8.remove_prefix(step.length);
  }
  return columns;
}

TEST(JapaneseForms, TextKeepsItsWidthsAndItsControlBytes) {
  const std::string texts[] = {
      "  1  タイム    time    Q  2,1       KP 0  9,64",
      "│f·1 │↑   │ ¥  │ｶﾅ│",
      "ファイルが見つかりません(ERR=53): No such file or directory",
      "\x1b[30;46m1T\x1b[m\tＢＯＭ　\r\n",
  };
  for (const std::string& text : texts) {
    for (const TerminalCodeset* codeset : {&kShiftJis, &kEucJp}) {
      JapaneseForms forms(*codeset);
      const std::string encoded = forms.text(text);
      // Columns are compared, not bytes: ｶﾅ is six bytes in UTF-8, two in Shift-JIS and four in
      // EUC-JP, and two columns in each.
      EXPECT_EQ(columnsIn(codeset->encoding, encoded), utf8Columns(text)) << codeset->name << ": " << text;
    }
  }
  JapaneseForms shiftJis(kShiftJis);
  EXPECT_EQ(shiftJis.text("\x1b[7mタ\x1b[m\n"), "\x1b[7m\x83\x5E\x1b[m\n") << "escape sequences pass as they are";
  // One question mark stands for each bad byte, not for each broken sequence: FF gives one, the
  // cut E3 81 gives two.
  EXPECT_EQ(shiftJis.text("a\xFF" "b\xE3\x81"), "a?b??") << "each byte that is no UTF-8";
  // The emoji takes two columns, so a single question mark would leave the row one column short.
  EXPECT_EQ(shiftJis.text("\xF0\x9F\x98\x80"), "\x81\xAC") << "a wide character without a form: the geta mark";
}

TEST(AsciiStandIns, PrintableAsciiItselfAndNothingThatActsOnATerminal) {
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(asciiStandIn(c), static_cast<char>(c));
  // 0x9B is the one-byte form of ESC [, so it must no more get through than 0x1B.
  for (char32_t c : {U'\0', U'\x1b', U'\x7f', U'\x9b'}) EXPECT_EQ(asciiStandIn(c), '?') << static_cast<int>(c);
}

}  // namespace
}  // namespace tarv::encoding
