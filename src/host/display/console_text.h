#pragma once
// Direct console output (Shift-JIS, possibly one byte per call) as bytes a terminal can take
// safely: characters in the encoding the glyphs go out in (glyph_encoding.h), CR and LF as themselves, the bell as the terminal's bell, and
// every other control byte (ESC among them) dropped. A lead byte waits for its trail byte
// across calls.

#include <cstdint>
#include <span>
#include <string>

namespace tarv::host::display {

class ConsoleText {
 public:
  void convert(std::span<const std::uint8_t> bytes, std::string& out);
  // Forgets a lead byte still waiting.
  void reset() { lead_ = 0; }

  // Whether these bytes put something on the screen or move the cursor: anything but the
  // bell and the bytes that are dropped.
  static bool marksScreen(std::span<const std::uint8_t> bytes);

 private:
  void single(std::uint8_t b, std::string& out);

  std::uint8_t lead_ = 0;
};

}  // namespace tarv::host::display
