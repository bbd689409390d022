#include "plvkey/picture/keyboard_svg.h"

#include "encoding/escaped_bytes.h"
#include "encoding/utf8.h"
#include "plvkey/actions.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/picture/key_cap_text.h"
#include "plvkey/picture/keyboard_arrangement.h"
#include "plvkey/picture/keyboard_marks.h"
#include "state/action_names.h"

namespace tarv::plvkey::picture {

namespace {

using machine::KeyboardKey;
using machine::KeySpan;

constexpr int kQuarter = 10;  // px per quarter key: a letter key is 40 px wide
// The same as four quarter keys, so a letter key is square.
constexpr int kRow = 40;
constexpr int kMargin = 20;
constexpr int kBandGap = 14;
constexpr int kInset = 2;  // keys stand 4 px apart
constexpr int kCorner = 5;
constexpr int kLine = 20;  // text lines under the keyboard
constexpr int kMeaningColumn = 200;

constexpr std::string_view kFonts =
    "'DejaVu Sans', 'Noto Sans CJK JP', 'Noto Sans JP', 'IPAexGothic', 'IPAGothic', "
    "'Hiragino Sans', 'Yu Gothic', 'Meiryo', sans-serif";
constexpr std::string_view kText = "#1a1a1a";
constexpr std::string_view kBorder = "#4d4d4d";

std::string_view fillOf(Ink ink) {
  switch (ink) {
    case Ink::kPlayer1: return "#6fa8dc";
    case Ink::kPlayer2: return "#f6b26b";
    case Ink::kConflict: return "#e06666";
    // Leaves the switch for the white below, which an unmarked key gets too.
    case Ink::kPlain: break;
  }
  return "#ffffff";
}

// Text for an XML element or attribute. U+FFFE and U+FFFF, which XML does not allow, are
// written as \xNN like the control bytes escapeForTerminal takes care of.
std::string xmlText(std::string_view text) {
  const std::string safe = output::escapeForTerminal(text);
  std::string out;
  std::string_view rest = safe;
  while (!rest.empty()) {
    const encoding::Utf8Step step = encoding::decodeUtf8(rest);
    const std::size_t length = step.length == 0 ? 1 : step.length;
    if (step.codePoint == 0xFFFE || step.codePoint == 0xFFFF) {
      for (const char byte : rest.substr(0, length)) encoding::appendEscapedByte(out, static_cast<std::uint8_t>(byte));
    } else if (rest[0] == '&') {
      out += "&amp;";
    } else if (rest[0] == '<') {
      out += "&lt;";
    } else if (rest[0] == '>') {
      out += "&gt;";
    } else if (rest[0] == '"') {
      out += "&quot;";
    } else if (rest[0] == '\'') {
      out += "&apos;";
    } else {
      out += rest.substr(0, length);
    }
    rest.remove_prefix(length);
  }
  return out;
}

std::string number(int value) { return std::to_string(value); }

// `body` goes in as it is, which lets it carry a tspan, so callers must escape its text first.
// `extra` must begin with its own blank.
std::string textElement(int x, int y, std::string_view anchor, std::string_view body, std::string_view extra = "") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         std::string(extra) + ">" + std::string(body) + "</text>\n";
}

std::string rectangle(int x, int y, int width, int height, std::string_view fill, std::string_view extra) {
  return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
         number(height) + "\" rx=\"" + number(kCorner) + "\" fill=\"" + std::string(fill) + "\" stroke=\"" +
         std::string(kBorder) + "\"" + std::string(extra) + "/>\n";
}

struct Origin {
  int x;
  int y;
};

// RETURN: one outline around both parts, the upper part and the one below it.
std::string joinedOutline(const KeyboardKey& key, Origin at, std::string_view fill) {
  // The corners run clockwise from the top left. The lower part is taken to lie in the row right
  // below the upper one: its own row number is not read.
  const int i = kInset;
  const int a1 = at.x + key.place.x * kQuarter, b1 = a1 + key.place.width * kQuarter;
  const int a2 = at.x + key.second.x * kQuarter, b2 = a2 + key.second.width * kQuarter;
  const int y0 = at.y + key.place.row * kRow, y1 = y0 + kRow, y2 = y1 + kRow;
  std::vector<Origin> points = {{a1 + i, y0 + i}, {b1 - i, y0 + i}};
  if (b1 != b2) {
    // The sideways step follows the part that sticks out and stays inside that part's row. With y1
    // = 140, an upper part that reaches further right turns at 138, a lower one that does at 142.
    const int notch = b1 > b2 ? y1 - i : y1 + i;
    points.push_back({b1 - i, notch});
    points.push_back({b2 - i, notch});
  }
  points.push_back({b2 - i, y2 - i});
  points.push_back({a2 + i, y2 - i});
  // The same step on the way up the left side. Where the left edges line up, the closing Z draws
  // that side.
  if (a1 != a2) {
    const int notch = a2 > a1 ? y1 - i : y1 + i;
    points.push_back({a2 + i, notch});
    points.push_back({a1 + i, notch});
  }
  std::string path;
  for (const Origin& p : points) path += (path.empty() ? "M" : " L") + number(p.x) + " " + number(p.y);
  return "<path class=\"key\" data-code=\"" + number(key.code) + "\" d=\"" + path + " Z\" fill=\"" +
         std::string(fill) + "\" stroke=\"" + std::string(kBorder) + "\" stroke-linejoin=\"round\"/>\n";
}

std::string capText(const KeyboardKey& key, const KeySpan& cap, Origin at, const KeyMark* mark) {
  // One column for each quarter key, less one: a letter key, 4 quarters wide, takes 3 columns of
  // text.
  const std::vector<CapLine> lines = keyCapLines(key, mark, cap.width - 1);
  const int centre = at.x + cap.x * kQuarter + cap.width * kQuarter / 2;
  const int top = at.y + cap.row * kRow;
  std::string out;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // In a row 40 px high a single line has its baseline at 25; two lines have theirs at 17 and
    // 32.
    const int baseline = lines.size() == 1 ? top + 25 : top + 17 + 15 * static_cast<int>(n);
    std::string body;
    for (const CapSegment& segment : lines[n]) {
      // The tspan makes the mark bold while a legend on the same line stays plain.
      body += segment.ink == Ink::kPlain ? xmlText(segment.text)
                                         : "<tspan font-weight=\"bold\">" + xmlText(segment.text) + "</tspan>";
    }
    out += textElement(centre, baseline, "middle", body);
  }
  return out;
}

std::string keyShapes(const KeyboardKey& key, Origin at, const KeyboardMarks& marks) {
  const KeyMark* mark = markOn(marks, key.code);
  const std::string_view fill = fillOf(mark ? mark->ink : Ink::kPlain);
  std::string out;
  // A key over two rows is one shape with its text on the upper part. Other keys get a rectangle
  // for each cap, and a second cap repeats the fill, mark and code of the first.
  if (key.spansTwoRows()) {
    out += joinedOutline(key, at, fill);
    return out + capText(key, key.place, at, mark);
  }
  for (const KeySpan& cap : textCaps(key)) {
    // SVG paints in document order, so the shape must come before its text.
    out += rectangle(at.x + cap.x * kQuarter + kInset, at.y + cap.row * kRow + kInset, cap.width * kQuarter - 2 * kInset,
                     kRow - 2 * kInset, fill, " class=\"key\" data-code=\"" + number(key.code) + "\"");
    out += capText(key, cap, at, mark);
  }
  return out;
}

std::string swatch(int x, int y, Ink ink, std::string_view label) {
  // `y` is the label's baseline: the box reaches from 12 px above it to 4 px below.
  return rectangle(x, y - 12, 16, 16, fillOf(ink), " class=\"swatch\"") + textElement(x + 22, y, "start", xmlText(label));
}

}  // namespace

std::string keyboardSvg(std::string_view fileName, const keyfile::KeyFileContents& contents,
                        const std::vector<Problem>& problems) {
  const KeyboardMarks marks = keyboardMarks(contents, problems);
  const KeyboardShape shape = KeyboardShape::kWide;
  // The top of each band, needed before any block is drawn. A first band of one row puts the
  // second at 20 + 40 + 14 = 74.
  std::vector<int> bandTop;
  int y = kMargin;
  for (int rows : bandRows(shape)) {
    bandTop.push_back(y);
    y += rows * kRow + kBandGap;
  }
  std::string body;
  for (const BlockPlace& place : arrangeKeyboard(shape)) {
    const Origin at{kMargin + place.x * kQuarter, bandTop[static_cast<std::size_t>(place.band)]};
    // Key positions count from the corner of their own block, so each block draws its own keys
    // from its own origin.
    for (const KeyboardKey& key : machine::keyboardKeys()) {
      if (key.block == place.block) body += keyShapes(key, at, marks);
    }
  }

  // The text under the keyboard is set at 13, over the 12 of the root element.
  body += "<g font-size=\"13\">\n";
  // `y` already lies one band gap below the last band here.
  y += kLine;
  body += textElement(kMargin, y, "start", xmlText(kMarksHeading));
  y += kLine;
  body += swatch(kMargin, y, Ink::kPlayer1, "1P") + swatch(kMargin + 80, y, Ink::kPlayer2, "2P") +
          swatch(kMargin + 160, y, Ink::kConflict, std::string(kConflictMark) + " " + std::string(kConflictMeaning));
  int column = 0;
  for (const state::Action& action : state::actions()) {
    // Column 0 starts a new line too, which moves the first actions below the swatches.
    if (column % 4 == 0) y += kLine;
    // Four actions to a line, at x = 20, 220, 420 and 620.
    const int x = kMargin + (column % 4) * kMeaningColumn;
    body += textElement(x, y, "start", xmlText(std::string(1, actionMark(action.row))), " font-weight=\"bold\"");
    body += textElement(x + 18, y, "start", xmlText(action.label));
    body += textElement(x + 90, y, "start", xmlText(action.name));
    ++column;
  }
  // The pairs point into `marks`, so the lists are not copied.
  for (const auto& [heading, lines] : {std::pair{kSeveralKeysHeading, &marks.severalKeys},
                                       std::pair{kSharedHeading, &marks.shared},
                                       std::pair{kOffPictureHeading, &marks.offPicture}}) {
    // An empty list drops its heading and takes up no height.
    if (lines->empty()) continue;
    y += kLine + kLine / 2;
    body += textElement(kMargin, y, "start", xmlText(heading));
    for (const std::string& line : *lines) {
      y += kLine;
      body += textElement(kMargin + 20, y, "start", xmlText(line));
    }
  }
  body += "</g>\n";
  const int width = 2 * kMargin + keyboardWidth(shape) * kQuarter;
  // `y` is the last baseline by now, so this must stay after the last text is placed.
  const int height = y + kMargin;

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\" font-family=\"" + std::string(kFonts) +
         "\" font-size=\"12\" fill=\"" + std::string(kText) + "\">\n";
  out += "<title>PC-9801 keyboard: the bindings of " + xmlText(fileName) + "</title>\n";
  // The background goes before the body, so that it lies behind the keys.
  out += "<rect width=\"" + number(width) + "\" height=\"" + number(height) + "\" fill=\"#e6e6e6\"/>\n";
  return out + body + "</svg>\n";
}

}  // namespace tarv::plvkey::picture
