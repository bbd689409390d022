/* The ncurses program's libraries alone: one byte written as main begins, then a wait for a
   key, in a C program linked with ncursesw and tinfo as ncurses_selection is; the time from
   spawn to its byte is what loading those costs (startup_time.py). */
#include <curses.h>
#include <unistd.h>

int main(int argc, char** argv) {
  (void)argv;
  if (write(1, "x", 1) != 1) return 1;
  if (argc > 99) initscr(); /* never: it keeps the library among the program's */
  char key;
  return read(0, &key, 1) == 1 ? 0 : 1;
}
