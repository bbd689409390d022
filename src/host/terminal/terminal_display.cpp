#include "host/terminal/terminal_display.h"

#include "host/display/terminal_sequences.h"
#include "host/posix/emergency_restore.h"
#include "host/posix/fd_io.h"

namespace tarv::host {

TerminalDisplay::TerminalDisplay(const machine::TextVram& vram, const TerminalSession& session)
    : vram_(vram), session_(session) {}

TerminalDisplay::~TerminalDisplay() {
  if (stage_ == Stage::Frames) leaveBelowFrame();
  emergency::forgetDisplay();
}

void TerminalDisplay::start() {
  if (stage_ == Stage::Off) stage_ = Stage::ShellScreen;
  untouchedGeneration_ = vram_.generation;
  resizePresenter();
}

void TerminalDisplay::present() {
  if (!session_.outputIsTerminal() || (stage_ != Stage::ShellScreen && stage_ != Stage::Frames)) return;
  // Until the tool has written to its screen there is nothing to show, and the shell's
  // screen stays as it is (a report before any screen appears where the shell left off).
  if (stage_ == Stage::ShellScreen && vram_.generation == untouchedGeneration_) return;
  std::string out;
  presenter_.useLineFeed(session_.lineFeedReachesTerminal());
  presenter_.render(vram_, out);
  if (presenter_.hasDrawn()) stage_ = Stage::Frames;
  if (out.empty()) return;
  emergency::keepDisplay(session_.outputFd(), sequence::kCrashRestore);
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
  if (!presenter_.handedOver() && ConsoleText::marksScreen(bytes)) {
    // The report follows what the screen shows now, below it; from here on it owns the
    // terminal. Before any frame it goes where the shell's cursor is.
    if (stage_ == Stage::Frames) present();
    presenter_.appendHandOver(out);
    emergency::forgetDisplay();
    if (stage_ != Stage::GivenBack && stage_ != Stage::Failed) stage_ = Stage::Report;
  }
  consoleText_.convert(bytes, out);
  emit(out);
}

void TerminalDisplay::giveBack(int row, int column) {
  if (!session_.outputIsTerminal() || stage_ == Stage::GivenBack) return;
  present();
  std::string out;
  // After direct console output this adds nothing: the cursor already stands after it.
  presenter_.appendFinish(out, row, column);
  emit(out);
  consoleText_.reset();
  emergency::forgetDisplay();
  if (stage_ != Stage::Failed) stage_ = Stage::GivenBack;
}

void TerminalDisplay::stopping() {
  if (stage_ == Stage::Frames) leaveBelowFrame();
  emergency::forgetDisplay();
}

void TerminalDisplay::resized() {
  resizePresenter();
  presenter_.invalidate();
}

void TerminalDisplay::emit(const std::string& bytes) {
  if (bytes.empty() || stage_ == Stage::Failed) return;
  if (!writeAll(session_.outputFd(), bytes)) stage_ = Stage::Failed;
}

// Output that is no terminal gets every write, whatever failed before.
void TerminalDisplay::writeUnchanged(std::span<const std::uint8_t> bytes) {
  if (!writeAll(session_.outputFd(), bytes)) stage_ = Stage::Failed;
}

void TerminalDisplay::resizePresenter() {
  const posix::WindowSize size = session_.windowSize();
  presenter_.resize(TerminalSize{size.rows, size.columns});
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

}  // namespace tarv::host
