/*
 * Reads the key file named on the command line, looks for problems in its bindings, and prints a
 * verdict followed by the list. A failed read is reported on `err` and ends the run before
 * anything goes to `out`. The verdict and the exit code come from the same hasProblems result, so
 * notes alone still give kExitOk.
 */
#include "keyfile/key_file.h"
#include "plvkey/binding_problems.h"
#include "plvkey/bindings_table.h"
#include "plvkey/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/key_file_messages.h"
#include "plvkey/terminal_text.h"

namespace tarv::plvkey {

int runCheck(const CommandLine& line, std::ostream& out, std::ostream& err) {
  keyfile::KeyFileContents contents;
  if (const keyfile::FileError error = keyfile::readKeyFile(line.file, contents)) {
    reportReadError(line.file, error, err);
    return kExitFileError;
  }
  const std::vector<Problem> problems = findProblems(contents);
  const bool bad = hasProblems(problems);
  out << escapeForTerminal(line.file) << (bad ? ": problems found\n" : ": no problems\n");
  // Asked for even after a good verdict, since `problems` may still hold notes.
  const std::string listed = problemList(problems);
  if (!listed.empty()) out << "\n" << listed;
  return bad ? kExitProblems : kExitOk;
}

}  // namespace tarv::plvkey
