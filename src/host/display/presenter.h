#pragma once
// Text VRAM -> terminal bytes. Keeps the frame the terminal shows (the front buffer) and the
// terminal's cursor and style as the bytes sent leave them, and sends only what changed,
// by the cheapest bytes from there (frame_painter.h); a frame that costs less drawn on an
// erased screen is drawn so. Autowrap is off while frames are drawn, so no write can scroll
// the terminal.
// The 80x25 screen stands at the terminal's top-left. A terminal of 24 rows shows the 24 rows
// of the screen that are in use (screen_view.h), the view switching as the screen changes;
// a terminal still smaller shows what fits and a notice on its last row. Pure: it only
// produces bytes; the host writes them.

#include <cstdint>
#include <string>

#include "host/display/cell_style.h"
#include "host/display/frame_painter.h"
#include "host/display/shown_frame.h"
#include "machine/text_vram.h"

namespace tarv::host {

struct TerminalSize {
  int rows = machine::kTextRows;
  int columns = machine::kTextColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

class Presenter {
 public:
  // A size of 0 in either direction (a terminal that does not know its size) counts as
  // 80x25. A change of size repaints in full.
  void resize(TerminalSize size);
  TerminalSize size() const { return size_; }
  // Whether a line feed only moves the terminal's cursor down a row (its output is not
  // turned into CR LF); moves may then use it. Off until said.
  void useLineFeed(bool plain) { lineFeed_ = plain; }

  // The next frame repaints everything (the terminal's contents are unknown: first frame,
  // resize, resume after a stop).
  void invalidate() { fullRepaint_ = true; }

  // Appends what brings the terminal from the last frame to `vram`; nothing when nothing
  // changed.
  void render(const machine::TextVram& vram, std::string& out);

  bool hasDrawn() const { return hasDrawn_; }
  // The lowest screen row that the terminal shows anything of; 0 when it is all blank.
  int lowestUsedRow() const;
  bool noticeShown() const { return notice_; }
  // The screen row on the terminal's first row: 1, or 2 when a 24-row terminal shows the
  // screen's rows 2 to 25.
  int firstShownRow() const { return firstRow_; }

  // Direct console output takes the terminal over: the notice goes, the terminal's own
  // modes come back, and the cursor goes to column 1 of the row below the frame. No frame
  // is drawn afterwards.
  void appendHandOver(std::string& out);
  bool handedOver() const { return handedOver_; }
  // The end of the run: the notice goes, style, autowrap and cursor are the terminal's own
  // again, and the cursor stands at the tool's cursor, a screen row (column 81: column 1 of
  // the next row). Nothing when no frame was ever drawn.
  void appendFinish(std::string& out, int row, int column);

 private:
  void layout();
  // Builds the back buffer from `vram`; returns how many of its cells are not blank.
  int build(const machine::TextVram& vram);
  int lowestUsedTerminalRow() const;
  // The notice erased, and style, autowrap and cursor the terminal's own again.
  void appendOwnLook(std::string& out) const;

  TerminalSize size_{};
  int shownRows_ = machine::kTextRows;
  int firstRow_ = 1;  // the screen row on the terminal's first row
  int shownColumns_ = machine::kTextColumns;
  bool notice_ = false;

  ShownFrame front_;  // what the terminal shows
  ShownFrame back_;   // the frame being built
  ShownFrame blank_;  // an erased screen
  bool fullRepaint_ = true;
  bool hasDrawn_ = false;
  bool handedOver_ = false;
  bool lineFeed_ = false;
  std::uint64_t drawnGeneration_ = 0;

  TerminalState terminal_{};
};

}  // namespace tarv::host
