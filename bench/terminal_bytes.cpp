// Bytes on the wire: the tool's own screens, taken from a run of the whole tool on the
// headless machine, drawn by the presenter and by ncurses' optimiser on an 80x25 terminal,
// side by side. Prints bytes per highlight move, bytes of the first full frame and bytes of
// a capture cycle (selection screen -> capture prompt -> confirmation -> selection screen),
// with the ratio of ours to ncurses' and the ratio each must stay within; exits 1 when one
// does not.
//
//   build/bench/terminal_bytes [--show] [TERM]
//
// TERM is the terminal ncurses draws for (default xterm-256color); --show also prints each
// frame's bytes from both, control bytes written out.

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tool.h"
#include "host/display/presenter.h"
#include "host/headless/headless_host.h"
#include "keyfile/key_file_layout.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "ncurses_terminal.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "plvkey/commands/default_layout.h"
#include "state/run_state.h"

namespace {

using namespace tarv;
namespace key = machine::key;

machine::Keystroke press(machine::KeyCode code, std::uint8_t b0, std::uint8_t b1 = 0, std::uint8_t length = 2) {
  return machine::Keystroke{code, true, length, {b0, b1}};
}
host::headless::HeadlessHost::Batch tap(machine::Keystroke k) { return {k, machine::Keystroke::release(k.keyCode)}; }

const machine::Keystroke kDown = press(key::kDown, 0xFF, 0x1F);
const machine::Keystroke kUp = press(key::kUp, 0xFF, 0x1E);
const machine::Keystroke kRight = press(key::kRight, 0xFF, 0x1C);
const machine::Keystroke kLeft = press(key::kLeft, 0xFF, 0x1D);
const machine::Keystroke kReturn = press(key::kReturn, 0x0D, 0, 1);
const machine::Keystroke kLetterA = press(key::kA, 'a', 0, 1);

constexpr int kMoves = 16;

// The frames the tool shows, in order: its first selection screen, kMoves highlight moves
// (down the 1P column, over to 2P, up, and back), a capture (prompt, confirmation) and the
// selection screen it starts again with.
std::vector<machine::TextVram> toolFrames() {
  std::string directory = (std::filesystem::temp_directory_path() / "tarv-bytes-XXXXXX").string();
  if (::mkdtemp(directory.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  std::ofstream(std::filesystem::path(directory) / "plv_key.dat", std::ios::binary)
      << keyfile::keyFileText(plvkey::commands::defaultLayout());

  machine::Machine machine;
  host::headless::HeadlessHost host(machine);
  std::vector<machine::TextVram> frames;
  {
    platform::run::PlatformSession session(machine, host);
    for (int i = 0; i < 7; ++i) host.script(tap(kDown));
    host.script(tap(kRight));
    for (int i = 0; i < 7; ++i) host.script(tap(kUp));
    host.script(tap(kLeft));
    host.script(tap(kReturn));
    host.script(tap(kLetterA));  // the key captured
    host.script(tap(kLetterA));  // its acknowledgement
    host.onPresent = [&] {
      if (frames.empty() || frames.back().generation != machine.vram.generation) frames.push_back(machine.vram);
    };
    state::RunState state;
    try {
      app::runTool(state);
    } catch (const host::headless::HeadlessHost::ScriptExhausted&) {
    } catch (const platform::run::ProgramEnd&) {
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
  if (frames.size() != 1 + kMoves + 3) {
    throw std::runtime_error("the tool showed " + std::to_string(frames.size()) + " frames, not " +
                             std::to_string(1 + kMoves + 3));
  }
  return frames;
}

struct Row {
  const char* what;
  double ours;
  double theirs;
  double target;
};

}  // namespace

// Control bytes as \e, \r, \b, \xNN; text as it is.
std::string visible(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1B) {
      out += "\\e";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\b') {
      out += "\\b";
    } else if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

int main(int argc, char** argv) {
  bool show = false;
  const char* type = "xterm-256color";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--show") {
      show = true;
    } else {
      type = argv[i];
    }
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  const std::vector<machine::TextVram> frames = toolFrames();

  host::display::Presenter presenter;
  presenter.resize({machine::kTextRows, machine::kTextColumns});
  presenter.useLineFeed(true);  // the terminal in raw mode, as the tool keeps it
  bench::NcursesTerminal ncurses(machine::kTextRows, machine::kTextColumns, type);
  std::vector<std::size_t> ours;
  std::vector<std::size_t> theirs;
  for (const machine::TextVram& frame : frames) {
    std::string out;
    presenter.render(frame, out);
    const std::string theirBytes = ncurses.draw(frame);
    if (show) {
      std::printf("frame %zu\n  tarv    %s\n  ncurses %s\n", ours.size() + 1, visible(out).c_str(),
                  visible(theirBytes).c_str());
    }
    ours.push_back(out.size());
    theirs.push_back(theirBytes.size());
  }
  const auto sum = [](const std::vector<std::size_t>& v, std::size_t from, std::size_t count) {
    double total = 0;
    for (std::size_t i = from; i < from + count; ++i) total += static_cast<double>(v[i]);
    return total;
  };
  const Row rows[] = {
      {"highlight move (mean of 16)", sum(ours, 1, kMoves) / kMoves, sum(theirs, 1, kMoves) / kMoves, 0.85},
      {"first full frame", sum(ours, 0, 1), sum(theirs, 0, 1), 0.85},
      {"capture cycle (3 frames)", sum(ours, 1 + kMoves, 3), sum(theirs, 1 + kMoves, 3), 0.90},
  };
  std::printf("Bytes sent for the tool's screens on an 80x25 terminal; %s for TERM=%s\n\n", bench::NcursesTerminal::version(),
              type);
  std::printf("%-30s %8s %8s %7s %8s\n", "", "tarv", "ncurses", "ratio", "target");
  bool met = true;
  for (const Row& row : rows) {
    const double ratio = row.ours / row.theirs;
    met = met && ratio <= row.target;
    std::printf("%-30s %8.1f %8.1f %7.2f %5s%.2f%s\n", row.what, row.ours, row.theirs, ratio, "<= ", row.target,
                ratio <= row.target ? "" : "  MISSED");
  }
  std::printf("\ncapture cycle, frame by frame: prompt %zu / %zu, confirmation %zu / %zu, selection %zu / %zu\n",
              ours[1 + kMoves], theirs[1 + kMoves], ours[2 + kMoves], theirs[2 + kMoves], ours[3 + kMoves],
              theirs[3 + kMoves]);
  return met ? 0 : 1;
}
