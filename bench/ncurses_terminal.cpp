/*
 * Draws text screens with ncurses on a private pseudo-terminal and returns the bytes ncurses wrote
 * for each one. The constructor starts a reader thread on the master side, then sets up ncurses on
 * the slave side. A draw turns text VRAM into window cells, refreshes, sends an end marker and
 * waits until the reader has collected everything up to it. The reader and the drawing thread
 * share the received bytes and the stop flag under one mutex.
 */
#include "ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/display/cell_style.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::bench {

namespace {
// Sent through the terminal after each frame, so the reader knows where the frame ends;
// ncurses itself never sends an APC string.
constexpr std::string_view kFrameEnd = "\x1b_tarv-frame-end\x1b\\";
}  // namespace

struct NcursesTerminal::Impl {
  int master = -1;
  int slave = -1;
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
  WINDOW* window = nullptr;
  int rows;
  int columns;

  // The reader drains the terminal as ncurses writes, so no write ever blocks on a full
  // pseudo-terminal.
  std::thread reader;
  std::mutex mutex;
  std::condition_variable arrived;
  std::string received;
  bool stop = false;

  void read() {
    char buffer[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      ::poll(&p, 1, 50);
      std::lock_guard lock(mutex);
      if (stop) return;
      // The master is non-blocking, so after a poll that timed out this returns at once instead of
      // holding the mutex that takeFrame and the destructor need.
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) {
        received.append(buffer, static_cast<std::size_t>(n));
        arrived.notify_all();
      }
    }
  }

  // The marker takes the same path as ncurses' output, so it must be written after wrefresh;
  // whatever stands before it is the frame. The first frame therefore also holds what the
  // constructor's set-up sent.
  std::string takeFrame() {
    if (::write(slave, kFrameEnd.data(), kFrameEnd.size()) != static_cast<ssize_t>(kFrameEnd.size())) {
      throw std::runtime_error("cannot write to the pseudo-terminal");
    }
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return received.find(kFrameEnd) != std::string::npos; });
    const std::size_t end = received.find(kFrameEnd);
    std::string frame = received.substr(0, end);
    received.erase(0, end + kFrameEnd.size());
    return frame;
  }
};

NcursesTerminal::NcursesTerminal(int rows, int columns, const char* type) : impl_(std::make_unique<Impl>()) {
  Impl& t = *impl_;
  t.rows = rows;
  t.columns = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&t.master, &t.slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo-terminal");
  // Raw output, so what the master reads is exactly what ncurses wrote.
  termios modes{};
  ::tcgetattr(t.slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(t.slave, TCSANOW, &modes);
  ::fcntl(t.master, F_SETFL, O_NONBLOCK);
  t.reader = std::thread([&t] { t.read(); });
  t.out = ::fdopen(::dup(t.slave), "w");
  t.in = ::fdopen(::dup(t.slave), "r");
  t.screen = ::newterm(type, t.out, t.in);
  if (t.screen == nullptr) throw std::runtime_error(std::string("ncurses knows no terminal ") + type);
  ::set_term(t.screen);
  ::cbreak();
  ::noecho();
  ::nonl();
  ::curs_set(0);
  ::start_color();
  ::use_default_colors();
  // Pair 0 is the terminal's default, so colour c takes pair c + 1 on the default background:
  // colour 2 is pair 3. Colour 7 gets no pair and is drawn in the default.
  for (short c = 0; c < 7; ++c) ::init_pair(static_cast<short>(c + 1), c, -1);
  t.window = ::newwin(rows, columns, 0, 0);
}

// ncurses is shut down while the reader still drains, because endwin writes to the terminal. The
// descriptors close only after the join, since the reader uses master until it sees stop, at the
// latest after its 50 ms poll.
NcursesTerminal::~NcursesTerminal() {
  Impl& t = *impl_;
  ::delwin(t.window);
  ::endwin();
  ::delscreen(t.screen);
  {
    std::lock_guard lock(t.mutex);
    t.stop = true;
  }
  t.reader.join();
  std::fclose(t.out);
  std::fclose(t.in);
  ::close(t.slave);
  ::close(t.master);
}

const char* NcursesTerminal::version() { return curses_version(); }

std::string NcursesTerminal::draw(const machine::TextVram& frame) {
  Impl& t = *impl_;
  werase(t.window);
  for (int r = 1; r <= t.rows && r <= machine::kTextRows; ++r) {
    for (int c = 1; c <= t.columns && c <= machine::kTextColumns; ++c) {
      const std::uint16_t code = frame.code(r, c);
      const auto attribute = static_cast<std::uint8_t>(frame.attribute(r, c));
      if ((attribute & machine::kAttrShown) == 0) continue;
      const host::display::CellStyle style = host::display::styleOfAttribute(attribute);
      attr_t attrs = A_NORMAL;
      if (style.reverse) attrs |= A_REVERSE;
      if (style.blink) attrs |= A_BLINK;
      if (style.underline) attrs |= A_UNDERLINE;
      if (style.color != 7) attrs |= COLOR_PAIR(style.color + 1);
      wattrset(t.window, static_cast<int>(attrs));
      std::string glyph;
      if ((code >> 8) == 0) {
        // werase already left a plain blank here; a blank with reverse, blink, underline or a
        // colour still has to be written.
        if (code == machine::kBlankCode && attrs == A_NORMAL) continue;
        glyph = host::display::pc98Glyph(static_cast<std::uint8_t>(code));
      } else if ((code & machine::kRightHalfBit) == 0 && c < machine::kTextColumns &&
                 frame.code(r, c + 1) == (code | machine::kRightHalfBit)) {
        const host::display::WideGlyph wide = host::display::wideGlyph(code);
        glyph = wide.utf8;
        // ncurses counts an ambiguous character narrow in a UTF-8 locale: its second
        // column is a blank of the same attributes.
        if (!wide.alwaysWide) mvwaddstr(t.window, r - 1, c, " ");
        mvwaddstr(t.window, r - 1, c - 1, glyph.c_str());
        // The pair fills two columns: with its left half at 20, the loop goes on at 22.
        ++c;
        continue;
      } else {
        // Half of a pair without its matching other half becomes one blank in the cell's
        // attributes.
        glyph = " ";
      }
      mvwaddstr(t.window, r - 1, c - 1, glyph.c_str());
    }
  }
  wrefresh(t.window);
  return t.takeFrame();
}

}  // namespace tarv::bench
