#include "platform/console/console_redirected_output.h"

#include "platform/console/text_screen_text.h"

namespace tarv::platform::console {

namespace {
constexpr int kLineWidth = 80;
constexpr int kTabWidth = 8;
}  // namespace

void RedirectedTextWriter::put(std::uint8_t b) {
  out_.push_back(static_cast<char>(b));
  if (echo_ != nullptr) echo_->push_back(static_cast<char>(b));
}

void RedirectedTextWriter::lineEnd() {
  out_ += "\r\n";
  if (echo_ != nullptr) echo_->push_back(static_cast<char>(kCarriageReturn));
  state_.redirectedColumn = 0;
}

void RedirectedTextWriter::write(std::string_view text) {
  // The screen would wrap before this text; the output gets a line end in its place.
  if (state_.redirectedColumn >= kLineWidth) lineEnd();
  // Columns are counted as on the screen: a pair takes two, a tab reaches the next tab
  // stop, and the control bytes that only move the cursor or beep take none.
  forEachTextUnit(text, [this](const TextUnit& unit) {
    switch (unit.kind) {
      case TextUnitKind::Character:
        put(unit.first);
        ++state_.redirectedColumn;
        break;
      case TextUnitKind::DoubleWidth:
        put(unit.first);
        put(unit.second);
        state_.redirectedColumn += 2;
        break;
      case TextUnitKind::Control:
        if (isLineEndByte(unit.first)) {
          lineEnd();
        } else {
          put(unit.first);
          if (unit.first == kTab) {
            state_.redirectedColumn = (state_.redirectedColumn / kTabWidth + 1) * kTabWidth;
          }
        }
        break;
    }
  });
}

void RedirectedTextWriter::flush() {
  if (out_.empty()) return;
  host_.writeStandardOutput(
      {reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()});
  out_.clear();
}

}  // namespace tarv::platform::console
