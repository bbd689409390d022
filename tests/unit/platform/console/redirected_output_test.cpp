// Standard output that is not the console: texts go out as their bytes, each line end as
// CR LF, with a line end first once a line holds 80 columns; the screen is not written.

#include <utility>
#include <vector>

#include "console_test.h"

namespace tarv::testing {
namespace {

using platform::console::printLine;
using platform::console::printText;

// The writes of one case run in order and their output is compared as one string, so a case can
// show what an earlier text does to a later one.
struct RedirectCase {
  std::vector<std::pair<bool, std::string>> writes;  // (printLine?, text)
  std::string output;
  const char* why;
};

TEST_F(ConsoleTest, RedirectedTextsGoOutAsTheirBytes) {
  // The two lengths stand on either side of the limit: 80 columns call for a line end before the
  // next text, 79 do not.
  const std::string a80(80, 'a');
  const std::string a79(79, 'a');
  // The column count behind these rows is 80 in the cases with an added line end: 77 + 2 + 1 with
  // the lone lead, 78 + 2 with one double-width character. A tab moves to the next of columns 1,
  // 9, 17 and so on, so from column 76 it goes to 81 and fills the line. The count is looked at
  // between texts, which is why a80 + "bc" passes in one piece.
  const RedirectCase cases[] = {
      {{{true, "abc"}}, "abc\r\n", "printLine ends with CR LF"},
      {{{false, "a\nb\rc"}}, "a\r\nb\r\nc", "LF and CR in a text each become CR LF"},
      {{{true, sj("ＢＯＭ　")}}, sj("ＢＯＭ　") + "\r\n", "Shift-JIS bytes unchanged"},
      {{{false, bytes({0x00, 0x48, 0x07, 0x1B, 0x1C, 0x0C})}},
       bytes({0x00, 0x48, 0x07, 0x1B, 0x1C, 0x0C}),
       "other bytes, control bytes included, pass unchanged"},
      {{{false, a80}, {false, "y"}}, a80 + "\r\ny", "80 columns: a line end before the next text"},
      {{{false, a79}, {false, "y"}}, a79 + "y", "79 columns: no line end"},
      {{{false, a80 + "bc"}}, a80 + "bc", "no line end inside one text"},
      {{{true, a80}, {false, "y"}}, a80 + "\r\ny", "printLine's own line end is the only one"},
      {{{false, a80}, {false, ""}}, a80 + "\r\n", "an empty text too, as on the screen"},
      {{{false, std::string(40, 'a') + "\n" + a79}, {false, "y"}}, std::string(40, 'a') + "\r\n" + a79 + "y",
       "a line end inside a text starts the count again"},
      {{{false, std::string(77, 'a') + sj("あ") + "\x82"}, {false, "y"}},
       std::string(77, 'a') + sj("あ") + "\x82\r\ny", "a lead left at the end counts one column"},
      {{{false, std::string(78, 'a') + sj("あ")}, {false, "y"}},
       std::string(78, 'a') + sj("あ") + "\r\ny", "a double-width character counts two columns"},
      {{{false, std::string(9, '\t') + "abcdefg"}, {false, "y"}},
       std::string(9, '\t') + "abcdefgy", "nine tabs reach column 73; 72 + 7 is 79"},
      {{{false, a79.substr(0, 75) + "\t"}, {false, "y"}}, a79.substr(0, 75) + "\t\r\ny",
       "a tab from column 76 reaches column 81"},
      {{{false, bytes({0x82, 0x0D, 'x'})}}, "\r\nx",
       "a lead before CR is dropped, as on the screen"},
      {{{false, bytes({0x82, 0x0A, 'x'})}}, bytes({0x82, 0x0A, 'x'}),
       "a lead takes LF as its trail byte, as on the screen: no line end"},
  };
  for (const RedirectCase& c : cases) {
    // The count of columns lasts from call to call. Without a restart, the "y" that ends one case
    // would count as column 1, and the 79 letters of a later case would then fill the line.
    restart({3, 1, false});
    // Cleared after the restart, so the comparison sees nothing but the bytes of this case's
    // writes.
    host.standardOutput.clear();
    for (const auto& [line, text] : c.writes) {
      if (line) {
        printLine(text);
      } else {
        printText(text);
      }
    }
    EXPECT_EQ(host.standardOutput, c.output) << c.why;
  }
}

// A text with control bytes is printed over marked rows, and all three outputs are compared: the
// cells and the console stay as they were, and standard output gets the bytes.
TEST_F(ConsoleTest, RedirectedTextsLeaveTheScreenAndBeepNowhereElse) {
  restart({3, 1, false});
  markAllRows();
  const std::string before = screenText(vram());
  // 0x07 and 0x0C are the bytes that could act on the console or the screen; here they must come
  // out as they are, followed by the 0x0D 0x0A of printLine.
  printLine(bytes({'a', 0x07, 'b', 0x0C}));
  EXPECT_EQ(screenText(vram()), before);
  EXPECT_EQ(host.consoleOutput, "") << "the bell went to standard output with the text";
  EXPECT_EQ(host.standardOutput, bytes({'a', 0x07, 'b', 0x0C, 0x0D, 0x0A}));
}

// Redirection changes where texts go. Clearing, locating and colouring still work on the screen's
// cells and state.
TEST_F(ConsoleTest, RedirectedOutputStillClearsLocatesAndColoursTheScreen) {
  restart({3, 1, false});
  markAllRows();
  platform::console::clearScreen();
  // A cleared screen reads as 25 empty rows, each ended by one line feed.
  EXPECT_EQ(screenText(vram()), std::string(25, '\n'));
  platform::console::locate(25, 9);
  platform::console::setColor(15);
  EXPECT_EQ(state().cursorRow, 25);
  EXPECT_EQ(state().cursorColumn, 9);
  EXPECT_EQ(state().color, 15);
}

}  // namespace
}  // namespace tarv::testing
