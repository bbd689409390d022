// The text picture of `plvkey show --keyboard`.
#include "plvkey/picture/keyboard_text_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "plvkey/commands/default_layout.h"
#include "plvkey/commands/help_texts.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey {
namespace {

// The path is worked out from this source file's own: .../tests/unit/plvkey/ becomes
// .../tests/golden/plvkey/. The tests therefore need the source tree at the place where it was
// compiled, and moving this file out of unit/ breaks the lookup.
std::string golden(const std::string& name) {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind("/unit/")) + "/golden/plvkey/" + name;
  std::ifstream in(path, std::ios::binary);
  // EXPECT and not ASSERT, since ASSERT can be used only in a function that returns void. A file
  // that cannot be read yields an empty string, so the caller's comparison fails as well.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The problems are found from the same contents that are drawn, so marks and listed conflicts
// belong together.
std::string pictureOf(const keyfile::KeyFileContents& contents, int columns, bool colour = false) {
  return picture::keyboardTextPicture("plv_key.dat", contents, findProblems(contents), {columns, colour});
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PlvkeyKeyboardPicture, DefaultLayoutAt80ColumnsAndAtFullWidth) {
  // 96 and 97 stand on either side of the switch between the two shapes. Four widths share two
  // golden files, so the width may choose the shape but must not stretch it.
  const struct {
    int columns;
    const char* file;
    const char* why;
  } cases[] = {
      {80, "keyboard-default-80.txt", "the keypad below the main block"},
      {96, "keyboard-default-80.txt", "one column short of the full width is still narrow"},
      {97, "keyboard-default-wide.txt", "the full width: the keypad beside the main block"},
      {200, "keyboard-default-wide.txt", "more room changes nothing"},
  };
  for (const auto& c : cases) {
    const std::string picture = pictureOf(commands::defaultLayout(), c.columns);
    EXPECT_EQ(picture, golden(c.file)) << c.why << "; got:\n" << picture;
  }
}

TEST(PlvkeyKeyboardPicture, EveryLineFitsTheWidthItWasDrawnFor) {
  for (const picture::KeyboardShape shape : {picture::KeyboardShape::kNarrow, picture::KeyboardShape::kWide}) {
    const int columns = picture::textPictureWidth(shape);
    // The width of a shape, handed back to textShapeFor, must select that same shape; otherwise a
    // terminal of exactly that width would get the other picture.
    EXPECT_EQ(picture::textShapeFor(columns), shape);
    for (const std::string& line : linesOf(pictureOf(commands::defaultLayout(), columns))) {
      // Measured in cells and not in bytes: a border character such as │ takes three bytes in
      // UTF-8 but one column.
      EXPECT_LE(output::displayWidth(line), columns) << line;
    }
  }
  EXPECT_LE(picture::textPictureWidth(picture::KeyboardShape::kNarrow), 80)
      << "the narrow picture fits an 80-column terminal";
  // The width is computed and then looked for in the help text, so a change of the layout that
  // widens the picture fails here until the help says the new number.
  const std::string fullWidth = std::to_string(picture::textPictureWidth(picture::KeyboardShape::kWide)) + " columns";
  EXPECT_NE(commands::helpText(commands::Command::kShow).find(fullWidth), std::string_view::npos)
      << "the help says " << fullWidth;
}

// One binding changed from the default layout, and what the picture must then show.
struct MarkCase {
  const char* why;
  // A plain function pointer, which the lambdas below convert to because they capture nothing.
  // Each one edits a copy of the default layout.
  void (*change)(keyfile::KeyFileContents&);
  std::vector<std::string> shownLines;  // parts of picture lines, cell for cell
  std::vector<std::string> listed;      // lines under the picture
};

TEST(PlvkeyKeyboardPicture, ConflictsKeysHeldTogetherAndBindingsWithoutAKey) {
  // A group and a bit make a key code: group * 8 + bit. {2, 1} is group 2 bit 0, code 0x10, which
  // is Q. {10, 129} has bits 0 and 7, codes 0x50 (KP .) and 0x57. Most rows also look at the key
  // the action has left, which must be blank again: Z, for instance, once 1P laser is on Q.
  const MarkCase cases[] = {
      {"a key of two actions of one player is marked as a conflict, and listed as check names it",
       [](keyfile::KeyFileContents& c) { c.player1[1] = {2, 1}; },  // 1P laser on Q, like time
       {"│ TAB │ Q │ W │", "│     │!! │1^ │", "│  SHIFT   │ Z │ X │", "│          │   │1B │"},
       {"Keys of two or more actions:", "  1P time and 1P laser share the key Q"}},
      {"a key of both players is a conflict on the keyboard too",
       [](keyfile::KeyFileContents& c) { c.player2[4] = {2, 2}; },  // 2P up on W, like 1P up
       {"│     │1T │!! │", "│    ↑    │\n│         │"},
       {"  1P up and 2P up share the key W between the two players"}},
      {"a mask of two keys marks both, even on two groups' worth of caps (both SHIFT keys)",
       [](keyfile::KeyFileContents& c) { c.player1[7] = {14, 17}; },  // 1P rotate on SHIFT + CTRL
       {"│CTRL│CAPS│", "│ 1R │    │1< │", "│    1R    │1L │1B │   │", "│  1R  │"},
       {"Bindings of two or more keys:", "  1P rotate (1R): SHIFT + CTRL"}},
      {"a binding that names no key marks nothing and is listed",
       [](keyfile::KeyFileContents& c) { c.player2[0] = {9, 0}; },  // 2P time: mask 0
       {"│ 0  │ ,  │ .  │\n│    │    │    │"},
       {"Bindings with no key on the keyboard:", "  2P time: no key (the mask is 0)"}},
      {"a mask bit without a key is listed; the key it also names is marked",
       [](keyfile::KeyFileContents& c) { c.player2[0] = {10, 129}; },  // KP . and code 0x57
       {"│ 0  │ ,  │ .  │\n│    │    │ 2T │"},
       {"  2P time: the mask names key code 0x57, where the keyboard has no key"}},
      {"numbers that are no binding are listed",
       [](keyfile::KeyFileContents& c) { c.player1[2] = {3.5f, 2}; },
       {"│  SHIFT   │ Z │ X │", "│          │1L │   │"},
       {"  1P bomb: the group 3.5 is not a key group (a whole number from 0 to 15)"}},
  };
  for (const MarkCase& c : cases) {
    // Every case starts from the untouched default layout, so each shows the effect of its one
    // change.
    keyfile::KeyFileContents contents = commands::defaultLayout();
    c.change(contents);
    // 200 columns gives the wide shape, so the parts in the table must be written as they look in
    // that shape.
    const std::string picture = pictureOf(contents, 200);
    for (const std::string& part : c.shownLines) {
      // A part without a line end may stand anywhere in the picture. One with a line end describes
      // two rows and is checked by position below.
      if (part.find('\n') == std::string::npos) {
        EXPECT_NE(picture.find(part), std::string::npos) << c.why << ": no '" << part << "' in\n" << picture;
        continue;
      }
      // A cap's two lines: the same columns of two lines one under the other.
      const std::string upper = part.substr(0, part.find('\n'));
      const std::string lower = part.substr(part.find('\n') + 1);
      const std::vector<std::string> lines = linesOf(picture);
      bool found = false;
      // The last line has no line under it, so the loop stops one short of it. Each line is tried
      // at its first match of upper only, so a part must be long enough to find its own cap there.
      for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i) {
        const std::size_t at = lines[i].find(upper);
        if (at == std::string::npos) continue;
        // A byte offset cannot be carried from one line to the next, since the lines mix one-byte
        // and three-byte characters. The offset is turned into a column here and back into bytes
        // on the line below.
        const int column = output::displayWidth(lines[i].substr(0, at));
        std::string below = lines[i + 1];
        std::size_t byte = 0;
        for (int w = 0; byte < below.size() && w < column; ++byte) {
          // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so w grows
          // once for each character. This takes each character left of the cap as one cell wide.
          if ((static_cast<unsigned char>(below[byte]) & 0xC0) != 0x80) ++w;
        }
        while (byte < below.size() && (static_cast<unsigned char>(below[byte]) & 0xC0) == 0x80) ++byte;
        // byte never exceeds below.size(), so compare cannot throw. On a line that is too short it
        // compares a shorter or empty rest and finds no match.
        found = below.compare(byte, lower.size(), lower) == 0;
      }
      EXPECT_TRUE(found) << c.why << ": no '" << upper << "' over '" << lower << "' in\n" << picture;
    }
    for (const std::string& line : c.listed) {
      // With a line end on both sides the whole line must match, its indent included.
      EXPECT_NE(picture.find("\n" + line + "\n"), std::string::npos) << c.why << ": no line '" << line << "' in\n"
                                                                      << picture;
    }
  }
}

TEST(PlvkeyKeyboardPicture, ColoursOnlyWhenAsked) {
  keyfile::KeyFileContents contents = commands::defaultLayout();
  contents.player1[1] = {2, 1};  // Q for time and laser
  const std::string plain = pictureOf(contents, 80, false);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  const std::string coloured = pictureOf(contents, 80, true);
  // Each sequence covers only the two characters of the mark. The border and the blank beside it
  // stay outside, so the colour does not run on into the next cap.
  const struct {
    const char* sequence;
    const char* why;
  } cases[] = {
      {"│\x1b[30;46m1^\x1b[0m │", "1P's marks: black on cyan, reset right after"},
      {"│ \x1b[30;43m2L\x1b[0m │", "2P's marks: black on yellow"},
      {"│\x1b[97;41m!!\x1b[0m │", "a conflict: white on red"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(coloured.find(c.sequence), std::string::npos) << c.why << " in\n" << coloured;
  }
  // Dropping everything from each ESC through the m that ends it turns "\x1b[30;46m1^\x1b[0m" into
  // "1^".
  std::string stripped;
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    if (coloured[i] == '\x1b') {
      i = coloured.find('m', i);
      continue;
    }
    stripped += coloured[i];
  }
  EXPECT_EQ(stripped, plain) << "colour adds nothing but the SGR sequences";
}

// The name holds ESC ]0; and BEL, the sequence with which a program sets a terminal window's
// title. Printed raw, it would rename the window of whoever looks at the file; it must appear as
// visible \x1B and \x07.
TEST(PlvkeyKeyboardPicture, TheFileNameCannotActOnTheTerminal) {
  const std::string picture =
      picture::keyboardTextPicture("k\x1b]0;x\x07.dat", commands::defaultLayout(),
                                   findProblems(commands::defaultLayout()), {80, false});
  EXPECT_EQ(picture.rfind("Key file: k\\x1B]0;x\\x07.dat\n", 0), 0u) << picture.substr(0, 40);
}

}  // namespace
}  // namespace tarv::plvkey
