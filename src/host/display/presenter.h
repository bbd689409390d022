#pragma once
// Text VRAM -> terminal bytes. Keeps the frame the terminal shows (the front buffer) and the
// terminal's cursor and style as the bytes sent leave them, and sends only what changed,
// by the cheapest bytes from there (frame_painter.h); a frame that costs less drawn on an
// erased screen is drawn so. Only the rows the VRAM marks as changed are looked at
// (TextVram::changedRows), and in them only the cells whose words differ from those the
// last frame was built from, with their neighbours: a frame with none costs nothing. Autowrap is off while frames are drawn, so no write can scroll
// the terminal.
// The 80x25 screen stands at the terminal's top-left. A terminal of 24 rows shows the 24 rows
// of the screen that are in use (screen_view.h), the view switching as the screen changes;
// a terminal still smaller shows what fits and a notice on its last row. Pure: it only
// produces bytes; the host writes them.

#include <array>
#include <cstdint>
#include <string>

#include "host/display/cell_style.h"
#include "host/display/frame_painter.h"
#include "host/display/shown_frame.h"
#include "host/display/terminal_abilities.h"
#include "machine/text_vram.h"

namespace tarv::host::display {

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
  // What the terminal can do (its description): a terminal without colours is sent none,
  // one without CHA or without the SGR that turn one attribute off gets other moves and
  // resets. All of it until said; takes effect at the next full repaint.
  void useAbilities(TerminalAbilities abilities) { abilities_ = abilities; }

  // The next frame repaints everything (the terminal's contents are unknown: first frame,
  // resize, resume after a stop).
  void invalidate() { fullRepaint_ = true; }
  bool repaintPending() const { return fullRepaint_; }

  // How far the frames have come.
  enum class Stage : std::uint8_t {
    ShellScreen,  // nothing drawn yet: the terminal shows what it showed before the tool
    Frames,       // the VRAM's frames are on the terminal
    Ended,        // no frame any more: direct console output took the terminal over, or
                  // the run gave it back
  };
  Stage stage() const { return stage_; }
  // The run gives the terminal back: no frame is drawn any more.
  void endFrames() { stage_ = Stage::Ended; }

  // Appends what brings the terminal from the last frame to `vram`, whose changed rows are
  // those written since that frame (all of them, for a VRAM the last frame was not drawn
  // from); nothing when nothing changed. Until a row has changed, the shell's screen stays.
  void render(const machine::TextVram& vram, std::string& out);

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
  // The terminal's own look back (the end of the run, a stop): the notice goes, style,
  // autowrap and cursor are the terminal's own again, and the cursor stands at the tool's
  // cursor, a screen row (column 81: column 1 of the next row). Nothing unless frames are
  // on the terminal.
  void appendFinish(std::string& out, int row, int column);

 private:
  void layout();
  // The terminal rows that show a screen row of `screenRows` (rowBit of screen rows).
  std::uint32_t terminalRowsOf(std::uint32_t screenRows) const;
  // Builds the back buffer from `vram`: every cell, or only those of the changed rows
  // whose words changed; notes the columns built in changed_.
  void build(const machine::TextVram& vram, bool everything);
  // The columns of terminal row `r` to build anew: those whose words differ from the ones
  // the last frame was built from, and the cells whose look depends on them.
  ChangedColumns columnsToBuild(const machine::TextVram& vram, int r) const;
  void buildCells(const machine::TextVram& vram, int r, ChangedColumns columns);
  // The look of a shown cell of `attribute`, in the colours the terminal has.
  CellStyle styleOf(std::uint8_t attribute) const;
  int lowestUsedTerminalRow() const;
  // The notice erased, and style, autowrap and cursor the terminal's own again.
  void appendOwnLook(std::string& out) const;

  TerminalSize size_{};
  int shownRows_ = machine::kTextRows;
  int firstRow_ = 1;  // the screen row on the terminal's first row
  int shownColumns_ = machine::kTextColumns;
  bool notice_ = false;

  ShownFrame front_;  // what the terminal shows
  ShownFrame back_;   // the frame being built; between frames the same as the front
  ShownFrame blank_;  // an erased screen
  // The VRAM's words the back buffer was built from, by screen cell.
  std::array<std::uint16_t, machine::kTextCells> builtCodes_{};
  std::array<std::uint16_t, machine::kTextCells> builtAttributes_{};
  // Per terminal row, the columns the last build wrote.
  std::array<ChangedColumns, machine::kTextRows> changed_{};
  bool fullRepaint_ = true;
  Stage stage_ = Stage::ShellScreen;
  bool lineFeed_ = false;
  TerminalAbilities abilities_;

  TerminalState terminal_{};
};

}  // namespace tarv::host::display
