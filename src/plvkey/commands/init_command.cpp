#include "keyfile/key_file_layout.h"
#include "keystore/load_and_save.h"
#include "plvkey/binding_problems.h"
#include "plvkey/commands/commands.h"
#include "plvkey/commands/default_layout.h"
#include "plvkey/commands/key_file_messages.h"
#include "plvkey/commands/key_file_store.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/bindings_table.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::commands {

namespace {

// "PLV_KEY.DAT", "PLV_KEY.DAT and plv_key.dat", each made safe for a terminal.
std::string namesOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with "and", the earlier ones with commas: A, B, C becomes "A, B and
    // C".
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += output::escapeForTerminal(names[i]);
  }
  return list;
}

}  // namespace

int runInit(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const keyfile::KeyFileContents layout = defaultLayout();
  const auto store = keyFileStoreOf(line);
  if (!line.force) {
    // A key file under any case of its name is there already.
    const keystore::Creation made = store->create(keyfile::keyFileText(layout));
    if (made.result == keystore::Creation::Result::kExists) {
      const bool one = made.existing.size() == 1;
      err << "plvkey: " << namesOf(made.existing)
          << (one ? " exists and is left as it is; 'plvkey init --force' replaces it\n"
                  : " exist and are left as they are; DOS takes them for one name: keep one of them\n");
      return kExitFileExists;
    }
    if (made.result == keystore::Creation::Result::kFailed) {
      err << "plvkey: " << keyFileErrorMessage(store->name(), made.error) << "\n";
      return kExitFileError;
    }
    if (made.error.contentInPlace) warnSavedBut(store->name(), made.error, err);
  } else if (!saveKeyFileFor(*store, layout, err)) {
    return kExitFileError;
  }
  out << "Wrote the default key layout.\n" << output::bindingsTable(store->name(), layout, findProblems(layout));
  return kExitOk;
}

}  // namespace tarv::plvkey::commands
