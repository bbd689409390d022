#include "app/tool_arguments.h"

#include "options/value_options.h"

namespace tarv::app {

namespace {

constexpr std::string_view kHelp =
    "Usage: tarv [--image IMAGE [--path PATH]] [--emulator NAME]\n"
    "Binds the eight actions of the game's two players to PC-9801 keys, on the PC-9801's\n"
    "screens in this terminal, and keeps them in the key file plv_key.dat of the current\n"
    "directory, which the game reads.\n"
    "\n"
    "  --image IMAGE  the key file inside the emulator's disk image IMAGE instead (a raw\n"
    "                 floppy, FDI, HDI, NHD or D88 image): the one PLV_KEY.DAT in its\n"
    "                 directories, unless --path says which; F1 writes it back into the\n"
    "                 image. Close the emulator, or eject the disk, first.\n"
    "  --path PATH    the key file's DOS path in the image, with \\ or /, in any case:\n"
    "                 GAME\\PLV_KEY.DAT; 2:GAME\\PLV_KEY.DAT on a hard disk's partition 2\n"
    "  --emulator NAME  the emulator the game runs in, so that a capture stores the\n"
    "                 PC-9801 key it sends for the key pressed: pc98 (a PC-9801 keyboard\n"
    "                 laid over this one), np2kai, xnp2kai, dosbox-x or mame; also\n"
    "                 TARV_EMULATOR, or `emulator = NAME` in ~/.config/tarv/tarv.conf;\n"
    "                 else the one of them whose settings are in your home\n"
    "  -h, --help     this help\n"
    "  --version      the version\n"
    "\n"
    "Keys: the cursor keys move, RETURN captures a new key, F1 saves and ends, F2 ends\n"
    "without saving, Ctrl+C (STOP) ends at once.\n"
    "\n"
    "Exit status: 0 ended through the exit screen; 1 an error report ended the run (the\n"
    "key file could not be read or written: standard error says why); 2 the command line\n"
    "was wrong, or the terminal cannot place the cursor; 3 the image holds no key file\n"
    "where it was looked for (no PLV_KEY.DAT, several and no --path, none at --path);\n"
    "70 tarv itself failed, a defect (DOS's error 70, a write-protected or held disk,\n"
    "ends the run with 1); 71 not enough memory.\n"
    "See tarv(1), and plvkey(1) for the key file from a shell.\n"
    "\n"
    "Now: ";

}  // namespace

std::variant<ToolArguments, ToolUsageError> parseToolArguments(const std::vector<std::string>& args) {
  ToolArguments parsed;
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (options::isHelp(arg)) {
      parsed.action = ToolArguments::Action::kHelp;
      return parsed;
    }
    if (arg == "--version") {
      parsed.action = ToolArguments::Action::kVersion;
      return parsed;
    }
  }
  const options::ValueOption valueOptions[] = {{"--image", "a value", &parsed.image},
                                               {"--path", "a value", &parsed.path},
                                               {"--emulator", "a value", &parsed.emulator}};
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded) {
      const options::OptionRead read = options::readValueOption(valueOptions, args, i);
      if (!read.error.empty()) return ToolUsageError{read.error};
      if (read.matched) continue;
      if (options::isOption(arg)) return ToolUsageError{options::unknownOption(arg)};
    }
    return ToolUsageError{"unexpected argument '" + arg +
                          "': the key file is plv_key.dat of the current directory, or the one inside --image IMAGE"};
  }
  if (const auto refused = options::pathWithoutImage(parsed.image, parsed.path)) return ToolUsageError{*refused};
  return parsed;
}

std::string toolHelpText(std::string_view keys) { return std::string(kHelp).append(keys).append(".\n"); }

std::string_view toolVersionText() { return "tarv " TARV_VERSION "\n"; }

}  // namespace tarv::app
