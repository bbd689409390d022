#pragma once
// Writing texts onto the text screen: the cursor, wrapping at the right edge, line ends that
// scroll the text window, and the console's control bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/text_vram.h"
#include "platform/run/console_state.h"
#include "platform/run/host.h"

namespace tarv::platform::console {

class ScreenTextWriter {
 public:
  // echo, when given, collects every character and control byte put out, each line end as
  // CR, for the printer echo; without it a plain text may be copied as one block.
  ScreenTextWriter(run::ConsoleState& state, machine::TextVram& vram, run::Host& host, std::string* echo)
      : state_(state), vram_(vram), host_(host), echo_(echo) {}

  // Writes the text at the cursor without ending the line.
  void write(std::string_view text);
  // The cursor goes to column 1 of the next row; on the window's bottom row (or on the last
  // row, outside the window) the window scrolls up instead.
  void lineEnd();
  // Blanks the window's rows and the last row; the cursor goes to the window's top row.
  void clear();

 private:
  void character(std::uint8_t b);
  void doubleWidth(std::uint8_t lead, std::uint8_t trail);
  void control(std::uint8_t b);
  void tab();
  void cursorRight();
  void cursorLeft();
  bool cursorInWindow() const;
  std::uint8_t attribute() const;
  void echo(std::uint8_t b) {
    if (echo_ != nullptr) echo_->push_back(static_cast<char>(b));
  }

  run::ConsoleState& state_;
  machine::TextVram& vram_;
  run::Host& host_;
  std::string* echo_;
};

}  // namespace tarv::platform::console
