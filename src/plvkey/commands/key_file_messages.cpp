#include "plvkey/commands/key_file_messages.h"

#include "encoding/text_encoding.h"
#include "errors/fatal_error_messages.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::commands {

std::string keyFileErrorMessage(std::string_view fileName, const keystore::StoreError& error) {
  const std::string text = encoding::shiftJisToUtf8(errors::fatalErrorMessage(error.number));
  return output::escapeForTerminal(fileName) + ": " + output::escapeForTerminal(text) + ": " +
         output::escapeForTerminal(keystore::failureSentence(error));
}

std::string keyFileErrorMessage(std::string_view fileName, const os::files::FileError& error) {
  return keyFileErrorMessage(fileName, keystore::storeErrorOf(error));
}

void reportReadError(std::string_view fileName, const keystore::StoreError& error, std::ostream& err,
                     std::string_view initCommand) {
  err << "plvkey: " << keyFileErrorMessage(fileName, error) << "\n";
  if (!initCommand.empty()) {
    err << "plvkey: '" << initCommand << "' writes a new key file with the default layout\n";
  }
}

void reportLoadNotes(std::string_view fileName, const keystore::LoadNotes& notes, std::ostream& err) {
  if (notes.numbersRanAcrossLines) {
    err << "plvkey: note: the lines of " << output::escapeForTerminal(fileName)
        << " end in LF alone, not CR LF, so tarv reads each line's last number and the next line's first as one\n";
  }
}

}  // namespace tarv::plvkey::commands
