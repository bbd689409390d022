#pragma once
// Text VRAM -> terminal bytes. Keeps the frame the terminal shows (the front buffer) and
// sends only the cells that changed, each glyph at a position it sets itself: after any
// glyph that is not ASCII the terminal's idea of its width is not trusted and the cursor is
// placed again. Autowrap is off while frames are drawn, so no write can scroll the terminal.
// The 80x25 screen stands at the terminal's top-left; a smaller terminal shows what fits and
// a notice on its last row. Pure: it only produces bytes; the host writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/terminal/cell_style.h"
#include "platform/machine/text_vram.h"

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
  // The next frame repaints everything (the terminal's contents are unknown: first frame,
  // resize, resume after a stop).
  void invalidate() { fullRepaint_ = true; }

  // Appends what brings the terminal from the last frame to `vram`; nothing when nothing
  // changed.
  void render(const machine::TextVram& vram, std::string& out);

  bool hasDrawn() const { return hasDrawn_; }
  // The lowest terminal row that shows anything of the frame; 0 when it is all blank.
  int lowestUsedRow() const;
  bool noticeShown() const { return notice_; }

  // Direct console output takes the terminal over: the notice goes, the terminal's own
  // modes come back, and the cursor goes to column 1 of the row below the frame. No frame
  // is drawn afterwards.
  void appendHandOver(std::string& out);
  bool handedOver() const { return handedOver_; }
  // The end of the run: the notice goes, style, autowrap and cursor are the terminal's own
  // again, and the cursor stands at the tool's cursor (column 81: column 1 of the next
  // row). Nothing when no frame was ever drawn.
  void appendFinish(std::string& out, int row, int column);

  // The notice a terminal smaller than the screen shows on its last row, in the shorter
  // form or cut when the terminal is too narrow for it.
  static std::string smallTerminalNotice(TerminalSize size);

 private:
  struct Shown {
    enum class Kind : std::uint8_t { Narrow, WideLeft, WideRight };
    Kind kind = Kind::Narrow;
    std::uint16_t code = machine::kBlankCode;  // Narrow: the byte; wide: the left cell's word
    CellStyle style{};
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  void layout();
  void build(const machine::TextVram& vram);
  void drawGlyph(int row, int column, const Shown& cell, std::string& out);
  void moveTo(int row, int column, std::string& out);
  void setStyle(CellStyle style, std::string& out);
  Shown& at(std::vector<Shown>& frame, int row, int column) {
    return frame[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(shownColumns_) +
                 static_cast<std::size_t>(column - 1)];
  }

  TerminalSize size_{};
  int shownRows_ = machine::kTextRows;
  int shownColumns_ = machine::kTextColumns;
  bool notice_ = false;

  std::vector<Shown> front_;  // what the terminal shows
  std::vector<Shown> back_;   // the frame being built
  bool fullRepaint_ = true;
  bool hasDrawn_ = false;
  bool handedOver_ = false;
  std::uint64_t drawnGeneration_ = 0;

  // The terminal's cursor and style as the bytes sent so far leave them; 0: unknown.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  CellStyle style_{};
};

}  // namespace tarv::host
