#include "keyfile/key_file.h"
#include "plvkey/binding_problems.h"
#include "plvkey/bindings_table.h"
#include "plvkey/commands.h"
#include "plvkey/default_layout.h"
#include "plvkey/exit_codes.h"
#include "plvkey/key_file_messages.h"
#include "plvkey/new_file.h"
#include "plvkey/terminal_text.h"

namespace tarv::plvkey {

int runInit(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const keyfile::KeyFileContents layout = defaultLayout();
  NewFile taken{NewFileResult::kCreated, {}, {}};
  if (!line.force) {
    taken = createNewFile(line.file);
    if (taken.result == NewFileResult::kExists) {
      err << "plvkey: " << escapeForTerminal(line.file)
          << " exists and is left as it is; 'plvkey init --force' replaces it\n";
      return kExitFileExists;
    }
    if (taken.result == NewFileResult::kFailed) {
      err << "plvkey: " << keyFileErrorMessage(line.file, taken.error) << "\n";
      return kExitFileError;
    }
  }
  // The file this run made is filled through no link that appeared since; --force replaces
  // what is there.
  if (const keyfile::FileError error = keyfile::writeKeyFile(line.file, layout, line.force ? nullptr : &taken.origin)) {
    if (!line.force) removeNewFile(line.file);
    err << "plvkey: " << keyFileErrorMessage(line.file, error) << "\n";
    return kExitFileError;
  }
  out << "Wrote the default key layout.\n" << bindingsTable(line.file, layout, findProblems(layout));
  return kExitOk;
}

}  // namespace tarv::plvkey
