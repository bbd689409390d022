/*
 * Checks the SVG picture by searching the text of the document that svgOf draws from some contents
 * and the problems found in them. One test uses a file name full of markup and bytes that XML
 * cannot hold; the other lets two players share a key and compares the colours of five caps.
 */
#include "plvkey/picture/keyboard_svg.h"

#include <gtest/gtest.h>

#include "plvkey/commands/default_layout.h"

namespace tarv::plvkey {
namespace {

std::string svgOf(std::string_view fileName, const keyfile::KeyFileContents& contents) {
  return picture::keyboardSvg(fileName, contents, findProblems(contents));
}

TEST(PlvkeyKeyboardSvg, TextFromOutsideAndMarksAreEscaped) {
  const std::string svg = svgOf("a&b<c>\"'\x1b\xEF\xBF\xBE\xFF.dat", commands::defaultLayout());
  EXPECT_NE(svg.find("<title>PC-9801 keyboard: the bindings of a&amp;b&lt;c&gt;&quot;&apos;\\x1B\\xEF\\xBF\\xBE\\xFF.dat"
                     "</title>"),
            std::string::npos)
      << "markup, control bytes, U+FFFE (no XML character) and bytes that are not UTF-8 never reach the document";
  EXPECT_NE(svg.find("<tspan font-weight=\"bold\">2&lt;</tspan>"), std::string::npos) << "2P left's mark";
  EXPECT_NE(svg.find("<tspan font-weight=\"bold\">2&gt;</tspan>"), std::string::npos) << "2P right's mark";
  // The cast matters where char is signed: a UTF-8 byte such as 0xE2 would be negative there and
  // count as below 0x20.
  for (const char c : svg) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

TEST(PlvkeyKeyboardSvg, BoundKeysTakeTheirPlayersColourAndConflictsAThird) {
  keyfile::KeyFileContents contents = commands::defaultLayout();
  // This also takes 2P time away from KP 0, which is why code 0x4E is expected white below.
  contents.player2[0] = {2, 1};  // 2P time on Q, 1P time's key
  const std::string svg = svgOf("plv_key.dat", contents);
  const struct {
    int code;
    const char* fill;
    const char* why;
  } cases[] = {
      {0x10, "#e06666", "Q: 1P time and 2P time"},
      {0x29, "#6fa8dc", "Z: 1P laser"},
      {0x4A, "#f6b26b", "KP 1: 2P laser"},
      {0x4E, "#ffffff", "KP 0: free now"},
      {0x34, "#ffffff", "SPACE: never bound"},
  };
  // data-code is written in decimal, so Q's 0x10 is searched for as 16. The closing quote keeps 16
  // from matching a longer number.
  for (const auto& c : cases) {
    const std::string shape = "fill=\"" + std::string(c.fill) + "\" stroke=\"#4d4d4d\" class=\"key\" data-code=\"" +
                              std::to_string(c.code) + "\"";
    EXPECT_NE(svg.find(shape), std::string::npos) << c.why;
  }
  // The angle brackets show that the sentence is the whole text of its element.
  EXPECT_NE(svg.find(">1P time and 2P time share the key Q between the two players<"), std::string::npos);
}

}  // namespace
}  // namespace tarv::plvkey
