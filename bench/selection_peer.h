/* The selection screen as the two peer programs draw it (selection_peer_ncurses.c,
 * selection_peer_termbox.c): the same texts at the same places as tarv's, with the 1P cell
 * of row 1 highlighted first. The cursor keys move the highlight as tarv's do (rows and
 * columns wrap), and each move redraws only the old and the new cell; F2 ends. */
#ifndef TARV_BENCH_SELECTION_PEER_H
#define TARV_BENCH_SELECTION_PEER_H

static const char* const kPeerLabels[8] = {"タイム　", "レーザー", "ＢＯＭ　", "下　　　",
                                           "上　　　", "右　　　", "左　　　", "回転　　"};
static const char* const kPeerMenu = "1.save 2.終了";
static const char* const kPeerPlayers[2] = {"１Ｐ", "２Ｐ"};

/* 0-based screen places: the players' marks on row 3, the cells of rows 5 to 12, in
 * columns 19 and 39; the menu on row 24. */
enum { kPeerPlayerRow = 3, kPeerFirstCellRow = 5, kPeerMenuRow = 24 };
static int peerColumn(int player) { return player == 0 ? 19 : 39; }

/* One step of the highlight: dRow and dPlayer are -1, 0 or 1. */
static void peerMove(int* row, int* player, int dRow, int dPlayer) {
  *row = (*row + dRow + 8) % 8;
  *player = (*player + dPlayer + 2) % 2;
}

#endif
