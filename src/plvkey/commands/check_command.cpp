#include "keyfile/key_bindings.h"
#include "plvkey/binding_problems.h"
#include "plvkey/commands/commands.h"
#include "plvkey/commands/key_file_messages.h"
#include "plvkey/commands/key_file_store.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/bindings_table.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::commands {

int runCheck(const CommandLine& line, std::ostream& out, std::ostream& err, const EmulatorReach* reach) {
  const auto store = keyFileStoreOf(line);
  keyfile::KeyFileContents contents;
  if (!readKeyFileFor(*store, contents, err)) return kExitFileError;
  const std::vector<Problem> problems = findProblems(contents, reach);
  const bool bad = hasProblems(problems);
  if (reach) out << output::escapeForTerminal(reach->description()) << "\n";
  out << output::escapeForTerminal(store->name()) << (bad ? ": problems found\n" : ": no problems\n");
  const std::string listed = output::problemList(problems);
  if (!listed.empty()) out << "\n" << listed;
  return bad ? kExitProblems : kExitOk;
}

}  // namespace tarv::plvkey::commands
