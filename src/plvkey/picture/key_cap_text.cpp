/*
 * Fits a key's legend and the mark of its binding onto a cap of at most two lines. The legend
 * loses its keypad prefix, is broken at blanks and clipped; the mark then takes a free line,
 * shares the second one or replaces it. Widths are terminal columns throughout, so a wide
 * character counts as two.
 */
#include "plvkey/picture/key_cap_text.h"

#include <algorithm>

#include "encoding/utf8.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::picture {

namespace {

constexpr std::size_t kCapLines = 2;

// The longest start of `text` that fits in `columns`.
std::string clipped(std::string_view text, int columns) {
  std::string out;
  int width = 0;
  while (!text.empty()) {
    // An invalid byte decodes with length 0; taking 1 instead keeps the loop from standing still.
    const std::size_t length = std::max<std::size_t>(encoding::decodeUtf8(text).length, 1);
    const std::string_view character = text.substr(0, length);
    width += output::displayWidth(character);
    // A wide character that would straddle the limit is left out: two of them in 3 columns give
    // one, 2 columns wide.
    if (width > columns) break;
    out += character;
    text.remove_prefix(length);
  }
  return out;
}

std::vector<std::string> legendLines(std::string_view legend, int columns) {
  // An empty legend leaves here as one empty line, so a mark still lands on the second line.
  if (output::displayWidth(legend) <= columns) return {std::string(legend)};
  std::vector<std::string> lines;
  std::string line;
  while (!legend.empty()) {
    const std::size_t blank = legend.find(' ');
    const std::string word(legend.substr(0, blank));
    legend.remove_prefix(blank == std::string_view::npos ? legend.size() : blank + 1);
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (output::displayWidth(line + " " + word) <= columns) {
      line += " " + word;
    } else {
      // Clipping bites on a single word wider than the cap; joined words were measured before they
      // were joined.
      lines.push_back(clipped(line, columns));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(clipped(line, columns));
  if (lines.size() > kCapLines) lines.resize(kCapLines);
  return lines;
}

}  // namespace

std::vector<machine::KeySpan> textCaps(const machine::KeyboardKey& key) {
  if (key.hasSecondCap()) return {key.place, key.second};
  return {key.place};
}

std::string_view capLegend(const machine::KeyboardKey& key) {
  constexpr std::string_view kKeypadPrefix = "KP ";
  std::string_view legend = key.legend;
  if (key.block == machine::KeyBlock::kKeypad && legend.starts_with(kKeypadPrefix)) {
    legend.remove_prefix(kKeypadPrefix.size());
  }
  return legend;
}

int capLineWidth(const CapLine& line) {
  int width = 0;
  for (const CapSegment& segment : line) width += output::displayWidth(segment.text);
  return width;
}

std::vector<CapLine> keyCapLines(const machine::KeyboardKey& key, const KeyMark* mark, int columns) {
  std::vector<CapLine> lines;
  for (std::string& text : legendLines(capLegend(key), columns)) lines.push_back({{std::move(text), Ink::kPlain}});
  if (mark == nullptr) return lines;
  // The mark is clipped as well, so that it fits when it has a line to itself.
  const CapSegment marked{clipped(mark->text, columns), mark->ink};
  // With 5 columns, "ROLL" and "UP" leave room for a mark of 2, as 2 + 1 + 2 = 5. After "DOWN" it
  // would need 4 + 1 + 2 = 7, so the mark replaces "DOWN".
  if (lines.size() < kCapLines) {
    lines.push_back({marked});
  } else if (capLineWidth(lines.back()) + 1 + output::displayWidth(marked.text) <= columns) {
    lines.back().push_back({" ", Ink::kPlain});
    lines.back().push_back(marked);
  } else {
    lines.back() = {marked};
  }
  return lines;
}

}  // namespace tarv::plvkey::picture
