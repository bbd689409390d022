// The glyphs in the Shift-JIS or EUC-JP of a Japanese terminal: the bytes a cell and direct
// console output become, and a frame the presenter paints with them.

#include "host/display/glyph_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/display/cell_glyph.h"
#include "host/display/console_text.h"
#include "host/display/presenter.h"
#include "machine/text_vram.h"
#include "presenter_bytes.h"
#include "support/vram_text.h"

namespace tarv::host::display {
namespace {

using encoding::TerminalCodeset;
using encoding::TerminalEncoding;

// Checks the bytes that screen cells, direct console output and a painted frame become on a
// Shift-JIS or EUC-JP terminal. The encoding is a shared setting: writeGlyphsIn changes it, and
// glyphOf, ConsoleText and the presenter follow it without being passed it. Each test must
// therefore choose its encoding before it converts anything, and the fixture sets UTF-8 back
// afterwards.
const TerminalCodeset kShiftJis{TerminalEncoding::ShiftJis, "SHIFT_JIS", true};
const TerminalCodeset kEucJp{TerminalEncoding::EucJp, "EUC-JP", true};

// Each test chooses its encoding; UTF-8 again afterwards, as the other tests expect.
class GlyphEncoding : public ::testing::Test {
 protected:
  // A default TerminalCodeset means UTF-8. TearDown also runs when a failed assertion ends a test
  // early, so the setting does not leak.
  void TearDown() override { writeGlyphsIn(TerminalCodeset{}); }
};

ShownCell narrowCell(std::uint8_t code) { return ShownCell{.code = code, .kind = ShownCell::Kind::Narrow}; }
// Takes the code from a character's text, so it cannot name a cell that has no character; the row
// 9 case builds its ShownCell by hand for that reason.
ShownCell wideCell(std::string_view utf8) { return ShownCell{.code = testing::leftCodeOf(utf8), .kind = ShownCell::Kind::WideLeft}; }

TEST_F(GlyphEncoding, EverySingleByteCodeIsOneColumnOnAJapaneseTerminal) {
  for (const TerminalCodeset* codeset : {&kShiftJis, &kEucJp}) {
    writeGlyphsIn(*codeset);
    // An int, because an 8-bit counter would wrap from 255 to 0 and never reach 256.
    for (int code = 0; code < 256; ++code) {
      const CellGlyph glyph = glyphOf(narrowCell(static_cast<std::uint8_t>(code)));
      SCOPED_TRACE(codeset->name + " code " + std::to_string(code));
      EXPECT_EQ(glyph.columns, 1);
      const std::string_view b = glyph.bytes;
      const bool printableAscii = b.size() == 1 && b[0] >= 0x20 && b[0] < 0x7F;
      // Half-width katakana is one byte in Shift-JIS and two in EUC-JP, but one column in both, so
      // the byte count cannot stand in for the width.
      const bool kana = codeset->encoding == TerminalEncoding::ShiftJis
                            ? b.size() == 1 && static_cast<std::uint8_t>(b[0]) >= 0xA1 && static_cast<std::uint8_t>(b[0]) <= 0xDF
                            : b.size() == 2 && b[0] == '\x8E';
      EXPECT_TRUE(printableAscii || kana) << "one ASCII byte or one half-width katakana, not \"" << b << "\"";
      // Only the question mark's own code may give a question mark; from another code it would
      // mean that no look-alike was found.
      if (code != '?') {
        EXPECT_NE(b, "?") << "every PC-9801 glyph has a look-alike";
      }
    }
  }
}

TEST_F(GlyphEncoding, CellsBecomeTheTerminalsBytes) {
  const struct {
    ShownCell cell;
    std::string shiftJis;
    std::string eucJp;
    const char* why;
  } cases[] = {
      {narrowCell('A'), "A", "A", "ASCII"},
      {narrowCell(0x5C), "\\", "\\", "the PC-9801's yen sign: 0x5C, the yen sign of a Shift-JIS terminal"},
      {narrowCell(0xB1), "\xB1", "\x8E\xB1", "half-width katakana ｱ"},
      {narrowCell(0x95), "-", "-", "the single-byte line piece ─: a look-alike, not a double-byte character"},
      {narrowCell(0x98), "+", "+", "the corner ┌"},
      {wideCell("Ｐ"), "\x82\x6F", "\xA3\xD0", "a full-width letter of the selection screen"},
      {wideCell("終"), "\x8F\x49", "\xBD\xAA", "a kanji of the menu"},
      {ShownCell{.code = 0x2109, .kind = ShownCell::Kind::WideLeft}, "\x81\xAC", "\xA2\xAE", "row 9, no character: the geta mark"},
  };
  for (const auto& c : cases) {
    writeGlyphsIn(kShiftJis);
    EXPECT_EQ(glyphOf(c.cell).bytes, c.shiftJis) << c.why;
    // Switching between two lookups of the same cell also shows that glyphOf follows the setting
    // in force and does not return bytes kept from the encoding before.
    writeGlyphsIn(kEucJp);
    EXPECT_EQ(glyphOf(c.cell).bytes, c.eucJp) << c.why;
  }
  writeGlyphsIn(TerminalCodeset{});
  EXPECT_EQ(glyphOf(wideCell("Ｐ")).bytes, "Ｐ") << "UTF-8 again";
}

TEST_F(GlyphEncoding, AWideCellKeepsTheWidthAUtf8TerminalWouldGiveIt) {
  writeGlyphsIn(kShiftJis);
  EXPECT_EQ(glyphOf(wideCell("あ")).columns, 2) << "wide everywhere";
  // The columns come from the Unicode width and not from the two bytes: ─ is in doubt, which
  // counts as 0, no agreed width.
  EXPECT_EQ(glyphOf(wideCell("─")).columns, 0)
      << "the double-byte line piece: a terminal drawing through Unicode may take it as one column";
}

TEST_F(GlyphEncoding, DirectConsoleOutputInTheTerminalsEncoding) {
  const std::string input = "\x82\xA0" "A\x1b[2J\r\n\xB1\x07";
  const std::vector<std::uint8_t> bytes(input.begin(), input.end());
  // Only the ESC byte goes; the [2J after it stays as plain text, so the program's output cannot
  // clear the screen. The line end and the bell pass through.
  for (const auto& [codeset, expected] : {std::pair{&kShiftJis, std::string("\x82\xA0" "A[2J\r\n\xB1\x07")},
                                          std::pair{&kEucJp, std::string("\xA4\xA2" "A[2J\r\n\x8E\xB1\x07")}}) {
    writeGlyphsIn(*codeset);
    // A new converter for each encoding, so nothing left from one conversion can reach the other.
    ConsoleText text;
    std::string out;
    text.convert(bytes, out);
    EXPECT_EQ(out, expected) << codeset->name << ": the pair, ASCII, ESC dropped, the line end, kana, the bell";
  }
}

TEST_F(GlyphEncoding, APaintedFrameIsInTheTerminalsEncoding) {
  writeGlyphsIn(kShiftJis);
  machine::TextVram vram;
  testing::putText(vram, 4, 20, "１Ｐ");
  testing::putText(vram, 25, 1, "1.save 2.終了");
  Presenter p;
  // A new presenter's first frame opens with the full repaint, then sends only the two rows that
  // hold text. Row 25 starts at column 1, so its move leaves the column out. ASCII stays one byte
  // each, while 終了 becomes 8F 49 97 B9.
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[4;20H\x82\x50\x82\x6F\x1b[25H1.save 2.\x8F\x49\x97\xB9");
}

}  // namespace
}  // namespace tarv::host::display
