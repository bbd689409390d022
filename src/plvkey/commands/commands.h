#pragma once
// The plvkey commands. Each writes its results to `out`, its messages to `err`, and
// returns the exit code.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "emulators/surroundings.h"
#include "plvkey/commands/command_line.h"
#include "plvkey/emulator_reach.h"
#include "plvkey/output/output_terminal.h"

namespace tarv::plvkey::commands {

// Why the standard output that `out` writes to refused its bytes: an errno value, 0 when
// nothing says.
using OutputFailure = std::function<int()>;

// The whole program: `args` are the arguments after the program name; `output` is what is
// known of the standard output that `out` writes to (the keyboard picture's width, colours);
// `outputFailure` is asked for the reason when `out` has failed; `surroundings` is where the
// player's emulator and its settings are found.
int runPlvkey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const output::OutputTerminal& output = {}, const OutputFailure& outputFailure = {},
              const emulators::Surroundings& surroundings = emulators::systemSurroundings());

// `reach`: what the player's emulator reaches, when one is chosen (none when tarv's own
// pc98 keymap stands for the emulator because nothing named or found another).
int runShow(const CommandLine& line, std::ostream& out, std::ostream& err, const output::OutputTerminal& output,
            const EmulatorReach* reach);
int runCheck(const CommandLine& line, std::ostream& out, std::ostream& err, const EmulatorReach* reach);
int runSet(const CommandLine& line, std::ostream& out, std::ostream& err, const EmulatorReach* reach);
int runInit(const CommandLine& line, std::ostream& out, std::ostream& err);
int runKeys(const CommandLine& line, std::ostream& out, std::ostream& err, const EmulatorReach* reach);

// For the commands: "plvkey: <message>" and a pointer to the command's help on `err`; the
// message is made safe for a terminal. Returns the usage exit code.
int reportUsageError(Command command, std::string_view message, std::ostream& err);

}  // namespace tarv::plvkey::commands
