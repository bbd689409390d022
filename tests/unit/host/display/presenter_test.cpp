#include "host/display/presenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/display/pc98_glyphs.h"
#include "machine/text_vram.h"
#include "platform/console/text_screen_cells.h"
#include "presenter_bytes.h"
#include "support/screen_model.h"
#include "support/terminal_check.h"
#include "support/vram_text.h"

namespace tarv::host::display {
namespace {

using machine::TextVram;
using testing::putText;
using testing::ScreenModel;

// Renders into a model terminal of the presenter's size, checking nothing unexpected came.
void show(ScreenModel& model, Presenter& p, const TextVram& vram) {
  model.feed(render(p, vram));
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(model.unexpected().empty()) << model.unexpected().front();
}

TEST(Presenter, FirstFrameErasesTheTerminalAndDrawsOnlyWhatIsNotBlank) {
  TextVram vram;
  putText(vram, 3, 5, "A");
  Presenter p;
  // Moves count rows and columns from 1, as putText does. The erase has already made the other
  // cells blank, so they cost no bytes.
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[3;5HA");
}

TEST(Presenter, AnUnchangedScreenSendsNothing) {
  TextVram vram;
  putText(vram, 1, 1, "menu");
  Presenter p;
  render(p, vram);
  // The first render recorded the frame as shown, so the second finds no difference and leaves the
  // output empty, without even a cursor move.
  EXPECT_EQ(render(p, vram), "");
  // A write that leaves the cell as it was bumps the VRAM but changes nothing shown.
  putText(vram, 1, 1, "m");
  EXPECT_EQ(render(p, vram), "");
}

TEST(Presenter, OnlyChangedCellsAreSentEachAfterTheCheapestMove) {
  TextVram vram;
  putText(vram, 1, 1, "1P");
  Presenter p;
  render(p, vram);
  putText(vram, 2, 10, "x");
  putText(vram, 20, 1, "yz");
  // The second move leaves out its column, which a terminal then takes as 1; going there by a
  // carriage return and a relative move down would take one byte more. The z needs no move,
  // because writing y left the cursor on its cell.
  EXPECT_EQ(render(p, vram), "\x1b[2;10Hx\x1b[20Hyz");
}

TEST(Presenter, AttributesBecomeSgr) {
  struct Case {
    std::uint8_t attribute;
    std::string sgr;  // empty: drawn in the plain style
    const char* why;
  };
  // Bit 0 shows the cell, bit 1 blinks, bit 2 reverses, bit 3 underlines and bit 4 is the vertical
  // line; bits 5, 6 and 7 are blue, red and green. SGR weighs the colours differently, red 1,
  // green 2 and blue 4 on top of 30: 0x61 has blue and red, so 30 + 4 + 1 = 35. With the three
  // colour bits set no colour is sent, which leaves the text in the terminal's own foreground.
  const Case cases[] = {
      {0xE1, "", "colour 7, normal text: the terminal's own colours"},
      {0xE5, "\x1b[7m", "colour 15, the highlight: reverse"},
      {0xE3, "\x1b[5m", "blink"},
      {0xE9, "\x1b[4m", "underline"},
      {0xE7, "\x1b[7;5m", "colour 31: reverse and blink"},
      {0x01, "\x1b[30m", "black: no colour bits"},
      {0x21, "\x1b[34m", "blue bit"},
      {0x41, "\x1b[31m", "red bit"},
      {0x81, "\x1b[32m", "green bit"},
      {0xA1, "\x1b[36m", "green and blue: cyan"},
      {0x61, "\x1b[35m", "red and blue: magenta"},
      {0xC1, "\x1b[33m", "green and red: yellow"},
      {0xF1, "", "the vertical-line bit is not shown"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 2, 3, "A", c.attribute);
    // A new presenter for each case starts in the plain style, so the expected bytes hold no reset
    // left over from the case before.
    Presenter p;
    EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;3H" + c.sgr + "A") << c.why;
  }
}

// A VT100's description: no colours, no CHA, no SGR that turns one attribute off alone.
// The screens show in reverse, blink and underline alone, and every move and change is one
// it has.
TEST(Presenter, ATerminalWithoutColoursOrChaGetsNone) {
  const TerminalAbilities vt100{.colours = false, .columnAddress = false, .attributesOffAlone = false};
  {
    TextVram vram;
    putText(vram, 2, 3, "A", 0x41);  // red
    putText(vram, 2, 4, "B", 0xE7);  // reverse and blink
    putText(vram, 2, 5, "C", 0xE5);  // reverse
    Presenter p;
    p.useAbilities(vt100);
    EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2;3HA\x1b[7;5mB\x1b[0;7mC");
  }
  std::uint32_t seed = 5;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const std::uint8_t attributes[] = {0xE1, 0xE5, 0xE3, 0xE9, 0xE7, 0x41, 0x21, 0x81, 0x01};
  Presenter p;
  p.useAbilities(vt100);
  ScreenModel model(25, 80);
  TextVram vram;
  for (int frame = 0; frame < 200; ++frame) {
    for (int i = 0; i < 1 + static_cast<int>(next(20)); ++i) {
      const int row = 1 + static_cast<int>(next(25));
      const int column = 1 + static_cast<int>(next(80));
      platform::console::putCharacter(vram, row, column, static_cast<std::uint8_t>(0x21 + next(0x5E)),
                                      attributes[next(std::size(attributes))]);
    }
    const std::string bytes = render(p, vram);
    model.feed(bytes);
    ASSERT_TRUE(model.unexpected().empty()) << model.unexpected().front();
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
      std::size_t end = at + 2;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' ||
                                    bytes[end] == '?')) {
        ++end;
      }
      ASSERT_LT(end, bytes.size());
      const std::string parameters = bytes.substr(at + 2, end - at - 2);
      ASSERT_NE(bytes[end], 'G') << "frame " << frame << ": CHA";
      if (bytes[end] != 'm') continue;
      std::size_t from = 0;
      for (;;) {
        const std::size_t semicolon = parameters.find(';', from);
        const std::string parameter =
            parameters.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
        const bool colour = parameter.size() == 2 && parameter[0] == '3';
        ASSERT_FALSE(colour || parameter == "24" || parameter == "25" || parameter == "27")
            << "frame " << frame << ": SGR " << parameters;
        if (semicolon == std::string::npos) break;
        from = semicolon + 1;
      }
    }
  }
}

TEST(Presenter, HiddenCellsShowBlank) {
  struct Case {
    std::uint8_t attribute;
    const char* why;
  };
  const Case cases[] = {
      {0xE0, "shown bit clear"},
      {0xE4, "hidden wins over reverse: no field either"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    // The text has a one-column character and a pair, so both kinds of cell must honour the hidden
    // bit. 0xE4 also has the reverse bit, which would otherwise leave a coloured field.
    putText(vram, 1, 1, "Aあ", c.attribute);
    Presenter p;
    EXPECT_EQ(render(p, vram), kRepaint) << c.why;
  }
}

TEST(Presenter, StyleIsSentOnlyWhenItChanges) {
  TextVram vram;
  putText(vram, 2, 1, "ab", 0xE5);
  putText(vram, 2, 3, "c", 0xE1);
  Presenter p;
  // The b follows in the style already set for a. Going back to plain takes a bare reset, sent
  // just before c, the first cell that needs it.
  EXPECT_EQ(render(p, vram), kRepaint + "\x1b[2H\x1b[7mab\x1b[mc");
}

TEST(Presenter, AGlyphOfAgreedWidthLeavesTheCursorCountedOnAnyOtherIsFollowedByAMove) {
  struct Case {
    std::vector<std::uint16_t> codes;  // row 1 from column 1
    std::string bytes;                 // after the repaint
    const char* why;
  };
  const std::uint16_t a = testing::leftCodeOf("あ");
  const std::uint16_t alpha = testing::leftCodeOf("Α");
  // The right half of a pair has the same code as the left with one more bit set, which is how the
  // two cells are known to belong together.
  const auto right = [](std::uint16_t left) { return static_cast<std::uint16_t>(left | machine::kRightHalfBit); };
  // After a glyph of agreed width the presenter counts the cursor forward and writes on. After one
  // of doubtful width it can't know the column, so the next glyph gets an absolute column move.
  // For the ambiguous pair it first writes a blank in column 2, returns to column 1, writes the
  // glyph and moves to column 3: a terminal that draws the glyph narrow then shows the blank, and
  // one that draws it wide covers it.
  const Case cases[] = {
      {{a, right(a), 'A'}, "\x1b[HあA", "a wide glyph advances two columns on every terminal"},
      {{0xB1, 'A'}, "\x1b[HｱA", "half-width katakana: one column on every terminal"},
      {{0x5C, 'A'}, "\x1b[H¥A", "the yen sign is narrow"},
      {{0x01, 'A'}, "\x1b[H☺\x1b[2GA", "a look-alike of doubtful width: the next glyph is placed by its column"},
      {{alpha, right(alpha), 'A'}, "\x1b[1;2H \rΑ\x1b[3GA",
       "an ambiguous pair: its right column blanked first, then the glyph, then a placed move"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    // The codes go in cell by cell, since they include single bytes such as 0x01 as well as both
    // halves of pairs. The index counts from 0 and the columns from 1.
    for (std::size_t i = 0; i < c.codes.size(); ++i) vram.setCell(1, static_cast<int>(i) + 1, c.codes[i], 0xE1);
    Presenter p;
    EXPECT_EQ(render(p, vram), kRepaint + c.bytes) << c.why;
  }
}

TEST(Presenter, AnAmbiguousWidthPairShowsRightWhicheverWidthTheTerminalGivesIt) {
  for (const auto ambiguous : {ScreenModel::AmbiguousWidth::Narrow, ScreenModel::AmbiguousWidth::Wide}) {
    TextVram vram;
    putText(vram, 1, 1, "ΑB");  // Greek capital alpha, a double-width pair in the VRAM
    Presenter p;
    ScreenModel model(25, 80, ambiguous);
    show(model, p, vram);
    const bool wide = ambiguous == ScreenModel::AmbiguousWidth::Wide;
    EXPECT_EQ(model.cell(1, 1).text, "Α");
    // A wide glyph owns both columns, so the model keeps no text in the second; a narrow one
    // leaves the blank written there beforehand. The B stands in column 3 either way.
    EXPECT_EQ(model.cell(1, 2).text, wide ? "" : " ");
    EXPECT_EQ(model.cell(1, 3).text, "B");
  }
}

TEST(Presenter, HalvesOnTheirOwnShowBlank) {
  const std::uint16_t a = testing::leftCodeOf("あ");
  struct Case {
    int column;
    std::uint16_t left;
    std::uint16_t right;
    const char* why;
  };
  const Case cases[] = {
      {10, static_cast<std::uint16_t>(a | machine::kRightHalfBit), 0x0041, "a right half with no left half before it"},
      {10, a, 0x0041, "a left half whose right neighbour is another character"},
      {10, a, static_cast<std::uint16_t>(testing::leftCodeOf("い") | machine::kRightHalfBit),
       "a left half beside the right half of another character"},
      {80, a, 0x0020, "a left half in the last column: no room for its right half"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    vram.setCell(5, c.column, c.left, 0xE1);
    // Column 80 is the last, so the case placed there has no neighbour to write.
    if (c.column < 80) vram.setCell(5, c.column + 1, c.right, 0xE1);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    EXPECT_EQ(model.cell(5, c.column).text, " ") << c.why;
  }
}

TEST(Presenter, AJisCodeWithNoCharacterShowsAWidePlaceholder) {
  TextVram vram;
  vram.setCell(1, 1, 0x2109, 0xE1);  // JIS row 0x29 is empty
  // The matching right half: 0x2109 with bit 0x80 set. Without it the first cell would be a half
  // on its own and show blank instead of the placeholder.
  vram.setCell(1, 2, 0x2189, 0xE1);
  Presenter p;
  ScreenModel model(25, 80);
  show(model, p, vram);
  EXPECT_EQ(model.rowText(1), "〓");
}

TEST(Presenter, RedrawsFollowWideCharactersThatMoveOrSplit) {
  struct Case {
    std::string_view before;
    std::string_view after;
    const char* why;
  };
  const Case cases[] = {
      {"あ", "AB", "a wide character replaced by two narrow ones"},
      {"AB", "あ", "two narrow characters replaced by a wide one"},
      {"あ", " あ", "a wide character moved right by one column"},
      {" あ", "あ", "a wide character moved left by one column"},
      {"あい", "あう", "the second of two wide characters replaced"},
      {"あい", "Aい", "the left half's cell of the first replaced, the second kept"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, c.before);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    // The new text may be shorter than the old, so the row is emptied first; otherwise cells of
    // the old text would stay in the VRAM beside the new.
    vram.blankRows(1, 1);
    putText(vram, 1, 1, c.after);
    show(model, p, vram);
    // rowText gives a row without its trailing blanks, so the expected text is cut the same way.
    std::string expected(c.after);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(model.rowText(1), expected) << c.why;
  }
}

TEST(Presenter, WhatIsBlankToTheEndIsErasedWhenThatIsShorter) {
  struct Case {
    std::vector<std::string_view> before;  // rows from row 1
    std::vector<std::string_view> after;
    std::string bytes;
    const char* why;
  };
  const std::string full(80, 'A');
  // The bytes follow from where the first frame left the cursor and from the length of each
  // choice. In the second case it stands in column 11: a four-byte move to column 7 and a
  // three-byte erase make 7 bytes, against 8 for four backspaces and four blanks. In the third,
  // the same move and erase would also take 7, while a carriage return, an erase and the two
  // letters again take 6. In the last, erasing the whole screen leaves the cursor on row 8, so a
  // carriage return is enough to reach the x.
  const Case cases[] = {
      {{"abcdefghij", "z"}, {"ab", "z"}, "\x1b[1;3H\x1b[K", "the rest of a row: erased to its end"},
      {{"abcdefghij"}, {"abcdef"}, "\x1b[7G\x1b[J", "the rest of the screen: erased to its end"},
      {{"abcdefghij"}, {"ab"}, "\r\x1b[Jab", "erased from the top, the two cells again are shorter still"},
      {{"ab", "z"}, {"a", "z"}, "\x1b[A ", "one cell: a blank is shorter than an erase"},
      {{"abc"}, {"a c"}, "\b\b ", "a gap before other text is written as blanks"},
      {{"abcdef"}, {"XbYdef"}, "\rXbY", "an unchanged cell's text is shorter than moving over it"},
      {{"top", "", "", "menu1", "menu2", "menu3"}, {"top"}, "\x1b[4H\x1b[J", "rows below: one erase"},
      {{full, full, full, full, full, full, full, full}, {"", "", "", "", "", "", "", "x"},
       "\x1b[2J\rx", "most of the screen changes: erased whole, then drawn"},
  };
  for (const Case& c : cases) {
    TextVram before;
    for (std::size_t i = 0; i < c.before.size(); ++i) putText(before, static_cast<int>(i) + 1, 1, c.before[i]);
    TextVram after;
    for (std::size_t i = 0; i < c.after.size(); ++i) putText(after, static_cast<int>(i) + 1, 1, c.after[i]);
    // The second VRAM is built on its own, so its count need not be past the first one's. Setting
    // it one higher presents it as a later state of the same screen.
    after.generation = before.generation + 1;
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, before);
    // The bytes are kept and then fed to the model, because rendering advances the presenter: a
    // second call would return nothing, and the model would miss the frame.
    const std::string bytes = render(p, after);
    EXPECT_EQ(bytes, c.bytes) << c.why;
    model.feed(bytes);
    EXPECT_EQ(testing::differencesFromVram(model, after, 25, 80), "") << c.why;
    EXPECT_TRUE(model.unexpected().empty()) << c.why;
  }
}

// The notice stands on row 20, below the 19 screen rows that fit. Going from 19 full rows to a
// single x favours a large erase, and one that reaches the end of the terminal takes the notice
// with it, so the notice must still be there after the second frame.
TEST(Presenter, ASmallTerminalsNoticeOutlivesEveryErase) {
  TextVram before;
  for (int r = 1; r <= 19; ++r) putText(before, r, 1, std::string(60, 'A'));
  TextVram after;
  putText(after, 1, 1, "x");
  after.generation = before.generation + 1;
  Presenter p;
  p.resize({20, 60});
  ScreenModel model(20, 60);
  show(model, p, before);
  show(model, p, after);
  EXPECT_EQ(model.rowText(20), "tarv needs an 80x24 terminal (this one is 60x20)");
  EXPECT_EQ(testing::differencesFromVram(model, after, 19, 60), "");
}

// Frames of random cells, each drawn over the last, on terminals that draw characters of
// doubtful width narrow and wide: what shows is the VRAM after every frame. A terminal that
// draws them wide cannot show a one-column look-alike in one column, so there the single
// cells are ASCII and half-width katakana only. The frames come as the platform shows them,
// no row marked changed after each, and with every row still marked, as a copy of a VRAM
// is.
TEST(Presenter, RandomFramesShowTheVramOnEitherTerminal) {
  // Wide and ambiguous characters, the ideographic space, and a code without a character, which
  // shows as the placeholder.
  const std::uint16_t pairs[] = {testing::leftCodeOf("あ"), testing::leftCodeOf("漢"), testing::leftCodeOf("Ｂ"),
                                 testing::leftCodeOf("　"), testing::leftCodeOf("Α"), testing::leftCodeOf("─"),
                                 testing::leftCodeOf("①"), 0x2109};
  // Repeated entries weight the draw: normal text comes up three times in eleven and the highlight
  // twice, so neighbouring cells often share a style.
  const std::uint8_t attributes[] = {0xE1, 0xE1, 0xE1, 0xE5, 0xE5, 0xE3, 0xE9, 0x41, 0x21, 0xE0, 0x81};
  for (const auto ambiguous : {ScreenModel::AmbiguousWidth::Narrow, ScreenModel::AmbiguousWidth::Wide}) {
    for (const bool marksCleared : {true, false}) {
      const bool wide = ambiguous == ScreenModel::AmbiguousWidth::Wide;
      // Fixed seeds make a failing frame repeatable. The seed depends only on the width, so the
      // runs with and without cleared marks go through the same changes.
      std::uint32_t seed = wide ? 7u : 11u;
      const auto next = [&seed](std::uint32_t n) {
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits.
        // The low bits of such a generator repeat after short periods, so the result is taken from
        // bit 8 upwards.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
      };
      Presenter p;
      ScreenModel model(25, 80, ambiguous);
      TextVram vram;
      for (int frame = 0; frame < 300; ++frame) {
        // A few runs of changes, some whole rows blanked, now and then most of the screen.
        const int changes = frame % 25 == 0 ? 400 : 1 + static_cast<int>(next(30));
        for (int i = 0; i < changes; ++i) {
          const int row = 1 + static_cast<int>(next(25));
          const int column = 1 + static_cast<int>(next(80));
          const std::uint8_t attribute = attributes[next(std::size(attributes))];
          const std::uint32_t kind = next(10);
          if (kind < 4) {
            // Printable ASCII, 0x20 to 0x7E. Kind 0 replaces it with half-width katakana, 0xA1 to
            // 0xDF.
            std::uint8_t code = static_cast<std::uint8_t>(0x20 + next(0x5F));
            if (kind == 0) code = static_cast<std::uint8_t>(0xA1 + next(0x3F));
            // Draws from all 256 codes, look-alikes included, only where the terminal draws
            // doubtful characters narrow. On the wide terminal kind 1 keeps its ASCII code.
            if (kind == 1 && !wide) code = static_cast<std::uint8_t>(next(256));
            platform::console::putCharacter(vram, row, column, code, attribute);
          } else if (kind < 8 && column < 80) {
            const std::uint16_t left = pairs[next(std::size(pairs))];
            platform::console::putDoubleWidth(
                vram, row, column, {left, static_cast<std::uint16_t>(left | machine::kRightHalfBit)}, attribute);
          } else if (kind == 8) {
            vram.blankRows(row, row);
          } else {
            // A right half on its own, which has to show blank unless the cell before happens to
            // hold its left half. Kind 9 comes here, and so do kinds 4 to 7 in column 80, where a
            // pair has no room.
            vram.setCell(row, column, static_cast<std::uint16_t>(pairs[0] | machine::kRightHalfBit), attribute);
          }
        }
        show(model, p, vram);
        if (marksCleared) vram.changedRows = 0;
        // Stops at the first wrong frame: later ones are drawn over it and would only repeat the
        // same difference.
        ASSERT_EQ(testing::differencesFromVram(model, vram, 25, 80), "")
            << "frame " << frame << (wide ? ", ambiguous drawn wide" : ", ambiguous drawn narrow")
            << (marksCleared ? ", marks cleared" : ", every row marked");
        ASSERT_EQ(model.scrolls(), 0);
      }
    }
  }
}

TEST(Presenter, OnlyTheRowsMarkedChangedAreLookedAt) {
  TextVram vram;
  putText(vram, 1, 1, "menu");
  Presenter p;
  ScreenModel model(25, 80);
  show(model, p, vram);
  vram.changedRows = 0;  // shown, as the platform clears the marks
  EXPECT_EQ(render(p, vram), "") << "no row changed: the frame costs nothing";
  // Writing to the array directly bypasses setCell and putText, so row 3 differs from what is
  // shown while its mark stays clear.
  vram.codes[TextVram::cellIndex(3, 1)] = 'x';  // written behind the marks' back
  EXPECT_EQ(render(p, vram), "") << "a row not marked is not looked at";
  putText(vram, 5, 2, "y");
  const std::string bytes = render(p, vram);
  EXPECT_NE(bytes.find('y'), std::string::npos);
  EXPECT_EQ(bytes.find('x'), std::string::npos) << "only the marked row is drawn";
  model.feed(bytes);
  EXPECT_EQ(model.rowText(5), " y");
  EXPECT_EQ(model.rowText(3), "");
  vram.changedRows = 0;
  // The write marks row 5 again, so the presenter does look at it, but it compares the cells with
  // what it last drew and finds them equal.
  putText(vram, 5, 2, "y");
  EXPECT_EQ(render(p, vram), "") << "a row written with what it held already sends nothing";
}

TEST(Presenter, AFullScreenNeverScrollsTheTerminal) {
  struct Case {
    std::string lastRow;
    const char* why;
  };
  const std::string x80(80, 'X');
  // Each row fills exactly 80 columns, the last as 78 + 2 or 79 + 1 where it ends in a non-ASCII
  // glyph. With autowrap on, a character in the bottom right cell leaves a wrap pending, and the
  // next one printed would scroll the screen up a line. Autowrap must therefore be off when that
  // cell is written, which the model counts apart from real scrolls.
  const Case cases[] = {
      {x80, "a single-byte character in the last cell of the last row"},
      {std::string(78, 'X') + "あ", "a wide character in the last two cells"},
      {std::string(79, 'X') + "\xef\xbd\xb1", "a non-ASCII glyph in the last cell"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    for (int r = 1; r < 25; ++r) putText(vram, r, 1, x80);
    putText(vram, 25, 1, c.lastRow);
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    EXPECT_EQ(model.scrolls(), 0) << c.why;
    EXPECT_EQ(model.lastCellWritesWithAutowrap(), 0) << c.why;
    EXPECT_EQ(model.rowText(1), x80) << c.why;
    EXPECT_EQ(model.rowText(25), c.lastRow) << c.why;
  }
}

TEST(Presenter, EveryCodeShowsItsGlyphAndNoControlByteReachesTheTerminal) {
  TextVram vram;
  for (int code = 0; code < 256; ++code) {
    // Lays the codes out 64 to a row on rows 1 to 4: code 200 goes to row 1 + 3 and column 1 + 8.
    vram.setCell(1 + code / 64, 1 + code % 64, static_cast<std::uint16_t>(code), 0xE1);
  }
  Presenter p;
  ScreenModel model(25, 80);
  show(model, p, vram);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(model.cell(1 + code / 64, 1 + code % 64).text, pc98Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
  EXPECT_EQ(model.scrolls(), 0);
}

TEST(Presenter, ASmallTerminalShowsWhatFitsAndANotice) {
  struct Case {
    TerminalSize size;
    int shownRows;
    std::string notice;  // on the terminal's last row; empty: none
    const char* why;
  };
  // Sizes are given as rows, then columns, while the notice names columns first. The notice takes
  // the terminal's last row, so the screen gets one row less, up to its own 25: 20 rows show 19,
  // but 30 rows show 25 with the notice on row 30. The long notice with two-digit sizes has 48
  // characters and fits 60 columns; the short one has 27 and fits 30; at 12 columns only its first
  // 12 characters remain.
  const Case cases[] = {
      {{20, 60}, 19, "tarv needs an 80x24 terminal (this one is 60x20)", "smaller both ways"},
      {{23, 80}, 22, "tarv needs an 80x24 terminal (this one is 80x23)", "two rows short"},
      {{24, 79}, 23, "tarv needs an 80x24 terminal (this one is 79x24)", "24 rows but narrower: no view, the notice"},
      {{30, 79}, 25, "tarv needs an 80x24 terminal (this one is 79x30)", "taller but narrower: the notice goes below the screen"},
      {{10, 30}, 9, "tarv needs 80x24, not 30x10", "too narrow for the notice: its short form"},
      {{5, 12}, 4, "tarv needs 8", "too narrow even for the short form: cut at the edge"},
      {{30, 100}, 25, "", "larger: the screen stands at the top-left"},
      {{25, 80}, 25, "", "exactly the screen"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    // Each row has its own letter, A for row 1 to Y for row 25, so a row shown in the wrong place
    // can't pass for the right one.
    for (int r = 1; r <= 25; ++r) putText(vram, r, 1, std::string(80, static_cast<char>('A' + r - 1)));
    Presenter p;
    p.resize(c.size);
    ScreenModel model(c.size.rows, c.size.columns);
    show(model, p, vram);
    // A narrow terminal cuts the rows at its edge, and a wider one gets no more than the screen's
    // 80 columns.
    const int width = std::min(c.size.columns, 80);
    for (int r = 1; r <= c.shownRows; ++r) {
      EXPECT_EQ(model.rowText(r), std::string(static_cast<std::size_t>(width), static_cast<char>('A' + r - 1)))
          << c.why << ", row " << r;
    }
    EXPECT_EQ(model.scrolls(), 0) << c.why;
    EXPECT_EQ(p.noticeShown(), !c.notice.empty()) << c.why;
    if (!c.notice.empty()) {
      EXPECT_EQ(model.rowText(c.size.rows), c.notice) << c.why;
      EXPECT_TRUE(model.cell(c.size.rows, 1).reverse) << c.why;
    } else if (c.size.rows > 25) {
      EXPECT_EQ(model.rowText(26), "") << c.why;
    }
  }
}

TEST(Presenter, ARepaintSendsTheWholeScreenAgain) {
  TextVram vram;
  putText(vram, 1, 1, "Plovrin", 0xE1);
  putText(vram, 4, 20, "ＢＯＭ　", 0xE5);
  Presenter fresh;
  // The reference comes from a presenter that has drawn nothing before. A repaint must match it
  // byte for byte, so nothing remembered from earlier frames may shorten it.
  const std::string firstFrame = render(fresh, vram);

  Presenter p;
  render(p, vram);
  p.invalidate();
  EXPECT_EQ(render(p, vram), firstFrame) << "invalidate";

  p.resize({25, 80});  // the same size, as after a SIGWINCH that changed nothing
  p.invalidate();
  EXPECT_EQ(render(p, vram), firstFrame) << "resize to the same size";
}

TEST(Presenter, AResizeRepaintsForTheNewSize) {
  TextVram vram;
  putText(vram, 1, 1, "top");
  Presenter p;
  render(p, vram);
  p.resize({20, 60});
  const std::string bytes = render(p, vram);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // output begins with the repaint. No invalidate is needed: the change of size alone brings it.
  EXPECT_EQ(bytes.rfind(kRepaint, 0), 0u);
  // A new model can take over here, because a repaint erases the terminal and starts with an
  // absolute move and so depends on nothing drawn before.
  ScreenModel model(20, 60);
  model.feed(bytes);
  EXPECT_EQ(model.rowText(1), "top");
  EXPECT_EQ(model.rowText(20), "tarv needs an 80x24 terminal (this one is 60x20)");
}

TEST(Presenter, FinishingPutsTheShellsCursorAtTheToolsCursor) {
  struct Case {
    int row;
    int column;
    std::string position;
    int scrolls;
    const char* why;
  };
  // Column 81 is one past the edge, where a cursor stands after filling a row, so it counts as
  // column 1 of the next row. From row 25 there is no next row: the cursor goes to the start of
  // row 25 and a line feed scrolls the terminal up by one.
  const Case cases[] = {
      {3, 1, "\x1b[3;1H", 0, "after the exit screen's two lines"},
      {5, 81, "\x1b[6;1H", 0, "past the right edge: the next row"},
      {25, 81, "\x1b[25;1H\n", 1, "past the right edge of the last row: the terminal scrolls a line in"},
  };
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, "end program");
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    std::string out;
    p.appendFinish(out, c.row, c.column);
    // The modes the repaint changed are undone first: plain style, autowrap on, cursor shown. The
    // position comes last.
    EXPECT_EQ(out, "\x1b[m\x1b[?7h\x1b[?25h" + c.position) << c.why;
    model.feed(out);
    EXPECT_EQ(model.scrolls(), c.scrolls) << c.why;
    EXPECT_TRUE(model.cursorVisible()) << c.why;
    EXPECT_TRUE(model.autowrap()) << c.why;
  }
}

TEST(Presenter, FinishingASmallTerminalTakesTheNoticeAway) {
  TextVram vram;
  Presenter p;
  p.resize({20, 60});
  ScreenModel model(20, 60);
  show(model, p, vram);
  std::string out;
  p.appendFinish(out, 3, 1);
  model.feed(out);
  // The notice lies outside the VRAM, so no cell there accounts for it and finishing has to clear
  // it separately. The cursor must still end on the row asked for.
  EXPECT_EQ(model.rowText(20), "");
  EXPECT_EQ(model.cursorRow(), 3);
}

TEST(Presenter, NothingIsSentAtTheEndWhenNoFrameWasDrawn) {
  Presenter p;
  std::string out;
  // Without a frame no mode was changed and there is nothing to undo. Both calls append to the
  // string they are given, so it can be reused and must still be empty after the second.
  p.appendFinish(out, 3, 1);
  EXPECT_EQ(out, "");
  p.appendHandOver(out);
  EXPECT_EQ(out, "") << "direct console output before any frame goes where the shell's cursor is";
}

TEST(Presenter, HandingOverPutsTheCursorBelowTheFrameAndStopsDrawing) {
  struct Case {
    int lowestRow;
    int expectedRow;
    int scrolls;
    const char* why;
  };
  const Case cases[] = {
      {12, 13, 0, "the row below the lowest row in use"},
      {25, 25, 1, "the frame reaches the last row: a line scrolls in below it"},
  };
  // The new position comes from the lowest row in use, not from a cursor the caller passes: row 12
  // gives row 13. From row 25 the target would be row 26, so the terminal scrolls once and the
  // cursor stays on row 25.
  for (const Case& c : cases) {
    TextVram vram;
    putText(vram, 1, 1, "1P");
    putText(vram, c.lowestRow, 40, "x");
    Presenter p;
    ScreenModel model(25, 80);
    show(model, p, vram);
    std::string out;
    p.appendHandOver(out);
    model.feed(out);
    EXPECT_EQ(model.cursorRow(), c.expectedRow) << c.why;
    EXPECT_EQ(model.cursorColumn(), 1) << c.why;
    EXPECT_EQ(model.scrolls(), c.scrolls) << c.why;
    // A scroll moves the frame up, so its lowest row is looked for that much higher: 25 - 1 = 24
    // in the second case.
    EXPECT_NE(model.rowText(c.lowestRow - c.scrolls), "") << c.why << ": the frame's lowest row stays";
    EXPECT_TRUE(model.cursorVisible()) << c.why;
    EXPECT_TRUE(model.autowrap()) << c.why;
    putText(vram, 2, 1, "changed");
    // The VRAM has changed, yet nothing is sent: after the handover the terminal holds other
    // output, which a further frame would overwrite.
    EXPECT_EQ(render(p, vram), "") << c.why;
  }
}

}  // namespace
}  // namespace tarv::host::display
