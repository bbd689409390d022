#include "plvkey/commands/help_texts.h"

namespace tarv::plvkey::commands {

namespace {

constexpr std::string_view kMainHelp =
    "Usage: plvkey COMMAND [ARGUMENTS]\n"
    "Shows, checks and changes the key file plv_key.dat of tarv and the game, from a shell.\n"
    "\n"
    "Commands:\n"
    "  show [FILE]                  the bindings of both players, with their keys\n"
    "                               (--keyboard, --svg: on a picture of the keyboard)\n"
    "  check [FILE]                 exit 0 when every binding names a key and no player\n"
    "                               has bound one key to two actions\n"
    "  set PLAYER ACTION KEY...     bind an action of one player to a key\n"
    "  init [FILE]                  write the default key layout to a new key file\n"
    "  keys                         list the key names that set takes\n"
    "  help [COMMAND]               this help, or a command's\n"
    "\n"
    "FILE is plv_key.dat in the current directory unless given (also as --file FILE).\n"
    "With --image IMAGE [--path PATH] instead, the key file is the one inside the\n"
    "emulator's disk image IMAGE (raw floppy, FDI, HDI, NHD or D88): at the DOS path PATH\n"
    "(GAME\\PLV_KEY.DAT, / too, any case), else the image's one PLV_KEY.DAT. Close the\n"
    "emulator, or eject the disk, before set or init writes into it.\n"
    "\n"
    "Options: -h, --help (also after a command), --version.\n"
    "\n"
    "Exit status: 0 done; 1 check found problems; 2 the command line was wrong;\n"
    "3 the key file could not be read or written (tarv's error number and text are\n"
    "shown); 4 init found the file already there; 5 the output could not be written\n"
    "(the system's reason is shown); 70 plvkey itself failed, a defect (DOS's error 70,\n"
    "a write-protected or held disk, is 3); 71 not enough memory.\n"
    "See plvkey(1).\n";

constexpr std::string_view kShowHelp =
    "Usage: plvkey show [FILE | --image IMAGE [--path PATH]] [--emulator NAME]\n"
    "                   [--json | --keyboard | --svg PICTURE]\n"
    "Shows the key file's bindings: for each of the eight actions and both players the\n"
    "PC-9801 key or keys the binding names, and its key group and mask as the file holds\n"
    "them; then the spacer of the ninth line, and any problems (as check lists them).\n"
    "Bindings with a problem are marked with '!'.\n"
    "\n"
    "  --json           one JSON object for scripts instead of the table (see plvkey(1))\n"
    "  --keyboard       the PC-9801 keyboard drawn in line drawing characters instead, every\n"
    "                   bound key marked with its player and action (1T: 1P time), a key of\n"
    "                   two actions with !!; 1P and 2P in two colours on a terminal, unless\n"
    "                   NO_COLOR is set or TERM is dumb. The keypad stands beside the main\n"
    "                   block when the width (COLUMNS, else the terminal's) has 97 columns,\n"
    "                   else below it.\n"
    "  --svg PICTURE    the same picture as an SVG image, written to the file PICTURE\n"
    "                   (replaced if it exists, never the key file nor its disk image; -\n"
    "                   for standard output; a terminal, device or FIFO such as\n"
    "                   /dev/stdout is written into)\n"
    "  --file FILE      the key file (default plv_key.dat)\n"
    "  --image IMAGE    the key file inside the disk image IMAGE instead: the one\n"
    "                   PLV_KEY.DAT in its directories, unless --path says which\n"
    "  --path PATH      the key file's DOS path in the image: GAME\\PLV_KEY.DAT, with \\\n"
    "                   or /, any case; 2:GAME\\PLV_KEY.DAT on a hard disk's partition 2\n"
    "  --emulator NAME  the emulator the game runs in (pc98, np2kai, xnp2kai, dosbox-x,\n"
    "                   mame), else TARV_EMULATOR, tarv.conf's, or the one found in your\n"
    "                   home: the key to press for each binding there, under the table\n";

constexpr std::string_view kCheckHelp =
    "Usage: plvkey check [FILE | --image IMAGE [--path PATH]] [--emulator NAME]\n"
    "Reads the key file as tarv does and lists its problems: a number that is not a key\n"
    "group (0-15) or mask (0-255), a binding that names no key, and a key one player has\n"
    "bound to two or more actions. Keys both players use are listed as notes.\n"
    "\n"
    "Exit status: 0 no problems (notes allowed), 1 problems listed, 3 the file could not\n"
    "be read (tarv's error number and text are shown).\n"
    "\n"
    "A disk image another process holds (an emulator) is read all the same.\n"
    "\n"
    "  --file FILE    the key file (default plv_key.dat)\n"
    "  --image IMAGE  the key file inside the disk image IMAGE instead: the one\n"
    "                 PLV_KEY.DAT in its directories, unless --path says which\n"
    "  --path PATH    the key file's DOS path in the image: GAME\\PLV_KEY.DAT, with \\ or\n"
    "                 /, any case; 2:GAME\\PLV_KEY.DAT on a hard disk's partition 2\n"
    "  --emulator NAME  the emulator the game runs in (pc98, np2kai, xnp2kai, dosbox-x,\n"
    "                 mame), else TARV_EMULATOR, tarv.conf's, or the one found in your\n"
    "                 home: a binding whose key no key reaches there is a problem\n";

constexpr std::string_view kSetHelp =
    "Usage: plvkey set PLAYER ACTION KEY... [--file FILE | --image IMAGE [--path PATH]]\n"
    "                  [--emulator NAME]\n"
    "Binds one action of one player and rewrites the key file as tarv's save does (the\n"
    "old file stays whole until the new one is complete). Every other binding and the\n"
    "spacer keep their values.\n"
    "\n"
    "  PLAYER  1p or 2p (or 1, 2)\n"
    "  ACTION  a row number 1-8 or one of: time laser bomb down up right left rotate\n"
    "  KEY     a PC-9801 key by its legend or name, any case: Q, RETURN, SPACE, UP, F1,\n"
    "          VF1, KANA, YEN, HOME, ROLLUP, \"KP 7\" or KP7, ...; 'plvkey keys' lists them.\n"
    "          Several keys of one key group may be given: the binding then names them all.\n"
    "\n"
    "Example: plvkey set 2p bomb Z\n"
    "\n"
    "  --file FILE    the key file (default plv_key.dat); it must exist (see init)\n"
    "  --image IMAGE  the key file inside the disk image IMAGE instead: the one\n"
    "                 PLV_KEY.DAT in its directories, unless --path says which\n"
    "  --path PATH    the key file's DOS path in the image: GAME\\PLV_KEY.DAT, with \\ or\n"
    "                 /, any case; 2:GAME\\PLV_KEY.DAT on a hard disk's partition 2\n"    "                 A disk image another process holds (an emulator with the disk in\n"
    "                 its drive) is refused: close it, or eject the disk, first.\n"
    "  --emulator NAME  the emulator the game runs in (pc98, np2kai, xnp2kai, dosbox-x,\n"
    "                 mame), else TARV_EMULATOR, tarv.conf's, or the one found in your\n"
    "                 home: a warning when no key reaches the key there\n";

// The table repeats kPlayer1 and kPlayer2 of default_layout.cpp, so a change of the layout must be
// made here as well. The arrows stand in the last column, where their length in bytes can't upset
// the alignment of anything after them. --force is described here alone because init is the one
// command whose rule takes it.
constexpr std::string_view kInitHelp =
    "Usage: plvkey init [FILE | --image IMAGE --path PATH] [--force]\n"
    "Writes a new key file with the default layout for two players on one keyboard:\n"
    "\n"
    "  action   1P   2P\n"
    "  time     Q    KP 0\n"
    "  laser    Z    KP 1\n"
    "  bomb     X    KP 2\n"
    "  down     S    ↓\n"
    "  up       W    ↑\n"
    "  right    D    →\n"
    "  left     A    ←\n"
    "  rotate   C    KP 3\n"
    "\n"
    "An existing file is left alone (exit status 4) unless --force is given.\n"
    "\n"
    "  --force        replace an existing key file\n"
    "  --file FILE    the key file (default plv_key.dat)\n"
    "  --image IMAGE  the key file inside the disk image IMAGE instead: the one\n"
    "                 PLV_KEY.DAT in its directories, unless --path says which\n"
    "  --path PATH    the key file's DOS path in the image: GAME\\PLV_KEY.DAT, with \\ or\n"
    "                 /, any case; 2:GAME\\PLV_KEY.DAT on a hard disk's partition 2\n"    "                 A missing key file is made in an existing directory of the image.\n"
    "                 A disk image another process holds is refused.\n";

constexpr std::string_view kKeysHelp =
    "Usage: plvkey keys [--emulator NAME]\n"
    "Lists every key of the PC-9801 keyboard: its key code, key group and mask bit, its\n"
    "legend, and the ASCII name that set also takes; with an emulator named or found, the\n"
    "keys that play each in it ('-': none).\n"
    "\n"
    "  --emulator NAME  the emulator the game runs in (pc98, np2kai, xnp2kai, dosbox-x,\n"
    "                   mame), else TARV_EMULATOR, tarv.conf's, or the one found in your\n"
    "                   home\n";

}  // namespace

std::string_view helpText(Command command) {
  switch (command) {
    case Command::kShow: return kShowHelp;
    case Command::kCheck: return kCheckHelp;
    case Command::kSet: return kSetHelp;
    case Command::kInit: return kInitHelp;
    case Command::kKeys: return kKeysHelp;
    // Both leave the switch for the main help. To show the help of the command named in "help
    // set", a caller must pass kSet, not kHelp. With no default label, a compiler can warn when a
    // new Command has no case here.
    case Command::kNone:
    case Command::kHelp: break;
  }
  return kMainHelp;
}

std::string_view usageLine(Command command) {
  const std::string_view help = helpText(command);
  // The newline itself is left out: kKeys gives "Usage: plvkey keys". For a text without a
  // newline, find would return npos and substr the whole text.
  return help.substr(0, help.find('\n'));
}

// TARV_VERSION must be a macro that expands to a string literal. The three pieces are then joined
// at compile time, and the view refers to static storage; a bare number would not compile.
std::string_view versionText() { return "plvkey (tarv) " TARV_VERSION "\n"; }

}  // namespace tarv::plvkey::commands
