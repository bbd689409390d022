/*
 * Writes the default key layout to the named file in two steps: without --force the file is first
 * created, which fails if it exists, and then filled by the key file writer. The identity of the
 * created file is carried from the first step to the second. With --force the first step is
 * skipped.
 */
#include "host/files/new_file.h"
#include "keyfile/key_file.h"
#include "plvkey/binding_problems.h"
#include "plvkey/bindings_table.h"
#include "plvkey/commands.h"
#include "plvkey/default_layout.h"
#include "plvkey/exit_codes.h"
#include "plvkey/key_file_messages.h"
#include "plvkey/terminal_text.h"

namespace tarv::plvkey {

int runInit(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const keyfile::KeyFileContents layout = defaultLayout();
  // With --force this starting value is never looked at, as the writer gets a null pointer instead
  // of its origin.
  host::files::NewFile taken{host::files::NewFileResult::kCreated, {}, {}};
  if (!line.force) {
    taken = host::files::createNewFile(line.file);
    if (taken.result == host::files::NewFileResult::kExists) {
      err << "plvkey: " << escapeForTerminal(line.file)
          << " exists and is left as it is; 'plvkey init --force' replaces it\n";
      return kExitFileExists;
    }
    if (taken.result == host::files::NewFileResult::kFailed) {
      err << "plvkey: " << keyFileErrorMessage(line.file, taken.error) << "\n";
      return kExitFileError;
    }
  }
  // The file this run made is filled through no link that appeared since; --force replaces
  // what is there.
  if (const keyfile::FileError error = keyfile::writeKeyFile(line.file, layout, line.force ? nullptr : &taken.origin)) {
    // Only a file this run created is removed. Left behind, it would make the next init stop with
    // kExitFileExists.
    if (!line.force) host::files::removeNewFile(line.file);
    err << "plvkey: " << keyFileErrorMessage(line.file, error) << "\n";
    return kExitFileError;
  }
  out << "Wrote the default key layout.\n" << bindingsTable(line.file, layout, findProblems(layout));
  return kExitOk;
}

}  // namespace tarv::plvkey
