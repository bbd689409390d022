/* The selection screen on ncurses, moved with the cursor keys: the peer tarv's input path
 * and frames are timed against (side_by_side.py). */
#include <curses.h>
#include <locale.h>

#include "selection_peer.h"

static void drawCell(WINDOW* window, int row, int player, int highlighted) {
  if (highlighted) wattron(window, A_REVERSE);
  mvwaddstr(window, kPeerFirstCellRow + row, peerColumn(player), kPeerLabels[row]);
  /* Switched off even if it was not switched on, so reverse video cannot carry over into the next
     text. */
  wattroff(window, A_REVERSE);
}

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  curs_set(0);
  WINDOW* window = newwin(25, 80, 0, 0);
  /* Makes wgetch return a cursor or function key as one code; without it the key's escape sequence
     arrives byte by byte and no key comparison below matches. */
  keypad(window, TRUE);
  mvwaddstr(window, kPeerMenuRow, 0, kPeerMenu);
  for (int player = 0; player < 2; ++player) {
    mvwaddstr(window, kPeerPlayerRow, peerColumn(player), kPeerPlayers[player]);
    for (int row = 0; row < 8; ++row) drawCell(window, row, player, row == 0 && player == 0);
  }
  wrefresh(window);
  int row = 0;
  int player = 0;
  for (;;) {
    const int key = wgetch(window);
    /* ERR, a failed read, ends the loop too; otherwise it would spin once input is gone. */
    if (key == KEY_F(2) || key == ERR) break;
    const int oldRow = row;
    const int oldPlayer = player;
    if (key == KEY_UP) peerMove(&row, &player, -1, 0);
    if (key == KEY_DOWN) peerMove(&row, &player, 1, 0);
    if (key == KEY_LEFT) peerMove(&row, &player, 0, -1);
    if (key == KEY_RIGHT) peerMove(&row, &player, 0, 1);
    /* Keys other than the four cursor keys leave the position as it was, so nothing is redrawn. */
    if (row == oldRow && player == oldPlayer) continue;
    drawCell(window, oldRow, oldPlayer, 0);
    drawCell(window, row, player, 1);
    wrefresh(window);
  }
  delwin(window);
  endwin();
  return 0;
}
