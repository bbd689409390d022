/* The selection screen on termbox, moved with the cursor keys: the peer tarv's input path
 * and frames are timed against (side_by_side.py). termbox keeps a back and a front buffer
 * and sends what differs at tb_present. */
#define _XOPEN_SOURCE 700 /* wcwidth */

#include <locale.h>
#include <termbox.h>
#include <unistd.h>
#include <wchar.h>

#include "selection_peer.h"

/* UTF-8 text from (x, y), a double-width character taking two cells. */
static void putText(int x, int y, const char* text, uint16_t attributes) {
  while (*text != '\0') {
    uint32_t ch = 0;
    text += tb_utf8_char_to_unicode(&ch, text);
    tb_change_cell(x, y, ch, TB_DEFAULT | attributes, TB_DEFAULT);
    const int width = wcwidth((wchar_t)ch);
    x += width > 1 ? width : 1;
  }
}

static void drawCell(int row, int player, int highlighted) {
  putText(peerColumn(player), kPeerFirstCellRow + row, kPeerLabels[row], highlighted ? TB_REVERSE : 0);
}

int main(void) {
  setlocale(LC_ALL, "");
  if (tb_init_fd(STDIN_FILENO) != 0) return 1;
  tb_select_input_mode(TB_INPUT_ESC);
  putText(0, kPeerMenuRow, kPeerMenu, 0);
  for (int player = 0; player < 2; ++player) {
    putText(peerColumn(player), kPeerPlayerRow, kPeerPlayers[player], 0);
    for (int row = 0; row < 8; ++row) drawCell(row, player, row == 0 && player == 0);
  }
  tb_present();
  int row = 0;
  int player = 0;
  struct tb_event event;
  while (tb_poll_event(&event) >= 0) {
    if (event.type != TB_EVENT_KEY) continue;
    if (event.key == TB_KEY_F2) break;
    const int oldRow = row;
    const int oldPlayer = player;
    if (event.key == TB_KEY_ARROW_UP) peerMove(&row, &player, -1, 0);
    if (event.key == TB_KEY_ARROW_DOWN) peerMove(&row, &player, 1, 0);
    if (event.key == TB_KEY_ARROW_LEFT) peerMove(&row, &player, 0, -1);
    if (event.key == TB_KEY_ARROW_RIGHT) peerMove(&row, &player, 0, 1);
    if (row == oldRow && player == oldPlayer) continue;
    drawCell(oldRow, oldPlayer, 0);
    drawCell(row, player, 1);
    tb_present();
  }
  tb_shutdown();
  return 0;
}
