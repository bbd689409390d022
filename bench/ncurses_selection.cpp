// The tool's selection screen drawn by a plain ncurses program: the yardstick for the time
// from exec to the first full frame (startup_time.py). It draws what the tool's first frame
// shows, with the 1P cell of row 1 highlighted, waits for a key and ends.

#include <curses.h>

#include <clocale>
#include <initializer_list>

namespace {

const char* const kLabels[] = {"タイム　", "レーザー", "ＢＯＭ　", "下　　　", "上　　　", "右　　　", "左　　　", "回転　　"};

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  curs_set(0);
  WINDOW* window = newwin(25, 80, 0, 0);
  mvwaddstr(window, 24, 0, "1.save 2.終了");
  mvwaddstr(window, 3, 19, "１Ｐ");
  mvwaddstr(window, 3, 39, "２Ｐ");
  for (int row = 0; row < 8; ++row) {
    for (const int column : {19, 39}) {
      if (row == 0 && column == 19) wattron(window, A_REVERSE);
      mvwaddstr(window, 5 + row, column, kLabels[row]);
      wattroff(window, A_REVERSE);
    }
  }
  wrefresh(window);
  wgetch(window);
  delwin(window);
  endwin();
  return 0;
}
