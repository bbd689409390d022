/*
 * Reads a key file and prints its bindings with their problems, as JSON or a table.
 */
#include "keyfile/key_file.h"
#include "plvkey/binding_problems.h"
#include "plvkey/bindings_json.h"
#include "plvkey/bindings_table.h"
#include "plvkey/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/key_file_messages.h"

namespace tarv::plvkey {

int runShow(const CommandLine& line, std::ostream& out, std::ostream& err) {
  keyfile::KeyFileContents contents;
  if (const keyfile::FileError error = keyfile::readKeyFile(line.file, contents)) {
    reportReadError(line.file, error, err);
    return kExitFileError;
  }
  // Problems found do not change the exit code; only a failed read does, and then nothing is
  // written to out.
  const std::vector<Problem> problems = findProblems(contents);
  out << (line.json ? bindingsJson(line.file, contents, problems) : bindingsTable(line.file, contents, problems));
  return kExitOk;
}

}  // namespace tarv::plvkey
