/*
 * Prints one row for each key legend, working out group and mask from the key code.
 */
#include "machine/key_legends.h"
#include "plvkey/commands/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/shown_number.h"

namespace tarv::plvkey::commands {

int runKeys(const CommandLine&, std::ostream& out, std::ostream&) {
  out << "code  group  mask  legend     name\n";
  for (const machine::KeyLegend& key : machine::keyLegends()) {
    // The code holds the group above its low three bits and the bit number in them: code 19 is
    // group 2, mask 8.
    std::string line = hexCode(key.code) + "  " + output::padded(std::to_string(key.code >> 3), 5) + "  " +
                       output::padded(std::to_string(1 << (key.code & 7)), 4) + "  " + output::padded(key.legend, 11);
    // A name equal to the legend is left out, and the padding before it is then trimmed.
    if (key.asciiName != key.legend) line += key.asciiName;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  return kExitOk;
}

}  // namespace tarv::plvkey::commands
