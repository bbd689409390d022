#include "machine/key_legends.h"
#include "plvkey/commands/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/shown_number.h"

namespace tarv::plvkey::commands {

// With an emulator, each key's last column is what plays it there: the host keys, or "-" for
// none.
int runKeys(const CommandLine&, std::ostream& out, std::ostream&, const EmulatorReach* reach) {
  if (reach) out << output::escapeForTerminal(reach->description()) << "\n\n";
  out << "code  group  mask  legend     name" << (reach ? "         in " + output::escapeForTerminal(reach->emulator()) : "")
      << "\n";
  for (const machine::KeyLegend& key : machine::keyLegends()) {
    std::string line = hexCode(key.code) + "  " + output::padded(std::to_string(key.code >> 3), 5) + "  " +
                       output::padded(std::to_string(1 << (key.code & 7)), 4) + "  " + output::padded(key.legend, 11);
    const std::string name = key.asciiName != key.legend ? std::string(key.asciiName) : "";
    if (reach) {
      line += output::padded(name, 13);
      const std::vector<std::string>& hostKeys = reach->hostKeysFor(key.code);
      std::string played;
      for (const std::string& hostKey : hostKeys) played += (played.empty() ? "" : ", ") + hostKey;
      line += hostKeys.empty() ? "-" : output::escapeForTerminal(played);
    } else {
      line += name;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  return kExitOk;
}

}  // namespace tarv::plvkey::commands
