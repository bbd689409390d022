#include "host/terminal/terminal_display.h"

#include "host/display/terminal_sequences.h"
#include "os/posix/emergency_restore.h"
#include "os/posix/fd_io.h"

namespace tarv::host::terminal {

using Stage = host::display::Presenter::Stage;

TerminalDisplay::TerminalDisplay(machine::TextVram& vram, const os::posix::TerminalSession& session,
                                 os::posix::OutputAhead& ahead)
    : vram_(vram), session_(session), ahead_(ahead) {}

TerminalDisplay::~TerminalDisplay() {
  if (presenter_.stage() == Stage::Frames) leaveBelowFrame();
  os::posix::forgetDisplay();
}

void TerminalDisplay::start() { resizePresenter(); }

void TerminalDisplay::present() {
  if (!session_.outputIsTerminal() || failed_) return;
  // How the cursor may move follows the terminal's modes, which change with raw mode, and
  // from outside only across a stop, after which everything is drawn anew.
  if (presenter_.repaintPending()) presenter_.useLineFeed(session_.lineFeedReachesTerminal());
  std::string out;
  presenter_.render(vram_, out);
  if (out.empty()) return;
  os::posix::keepDisplay(session_.outputFd(), host::display::sequence::kCrashRestore);
  emit(out);
}

void TerminalDisplay::writeStandardOutput(std::span<const std::uint8_t> bytes) {
  // Only redirected output comes here; should the terminal get it, it goes the safe way.
  if (session_.outputIsTerminal()) {
    directConsoleOutput(bytes);
    return;
  }
  writeUnchanged(bytes);
}

void TerminalDisplay::directConsoleOutput(std::span<const std::uint8_t> bytes) {
  if (!session_.outputIsTerminal()) {
    writeUnchanged(bytes);
    return;
  }
  std::string out;
  if (presenter_.stage() != Stage::Ended && host::display::ConsoleText::marksScreen(bytes)) {
    // The report follows what the screen shows now, below it; from here on it owns the
    // terminal. Before any frame it goes where the shell's cursor is.
    if (presenter_.stage() == Stage::Frames) present();
    presenter_.appendHandOver(out);
    os::posix::forgetDisplay();
  }
  consoleText_.convert(bytes, out);
  emit(out);
}

void TerminalDisplay::giveBack(int row, int column) {
  if (!session_.outputIsTerminal()) return;
  present();
  std::string out;
  // After direct console output this adds nothing: the cursor already stands after it.
  presenter_.appendFinish(out, row, column);
  presenter_.endFrames();
  emit(out);
  consoleText_.reset();
  os::posix::forgetDisplay();
}

void TerminalDisplay::stopping() {
  if (presenter_.stage() == Stage::Frames) leaveBelowFrame();
  os::posix::forgetDisplay();
}

void TerminalDisplay::resumed() { drawAllAnew(); }

void TerminalDisplay::resized() {
  resizePresenter();
  drawAllAnew();
}

void TerminalDisplay::drawAllAnew() {
  presenter_.invalidate();
  // Before the first frame the shell's screen stays as it is.
  if (presenter_.stage() == Stage::Frames) vram_.changedRows = machine::kAllRows;
}

void TerminalDisplay::emit(const std::string& bytes) {
  if (bytes.empty() || failed_) return;
  // Standard output, with what waits to go out in front of it.
  if (!ahead_.write(bytes)) failed_ = true;
}

// Output that is no terminal gets every write, whatever failed before.
void TerminalDisplay::writeUnchanged(std::span<const std::uint8_t> bytes) {
  if (!os::posix::writeAll(session_.outputFd(), bytes)) failed_ = true;
}

void TerminalDisplay::resizePresenter() {
  const os::posix::WindowSize size = session_.windowSize();
  presenter_.resize(host::display::TerminalSize{size.rows, size.columns});
}

void TerminalDisplay::leaveBelowFrame() {
  std::string out;
  const int lowest = presenter_.lowestUsedRow();
  if (lowest == 0) {
    presenter_.appendFinish(out, 1, 1);
  } else {
    presenter_.appendFinish(out, lowest, machine::kTextColumns + 1);
  }
  emit(out);
}

}  // namespace tarv::host::terminal
