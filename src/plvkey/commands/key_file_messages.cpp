#include "plvkey/commands/key_file_messages.h"

#include "encoding/text_encoding.h"
#include "errors/fatal_error_messages.h"
#include "keystore/load_and_save.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::commands {

namespace {

void reportReadError(std::string_view fileName, const keystore::StoreError& error, std::ostream& err,
                     std::string_view advice) {
  err << "plvkey: " << keyFileErrorMessage(fileName, error) << "\n";
  if (!advice.empty()) err << "plvkey: " << advice << "\n";
}

void reportLoadNotes(std::string_view fileName, const keystore::LoadNotes& notes, std::ostream& err) {
  if (notes.numbersRanAcrossLines) {
    err << "plvkey: note: the lines of " << output::escapeForTerminal(fileName)
        << " end in LF alone, not CR LF, so tarv reads each line's last number and the next line's first as one\n";
  }
}

}  // namespace

std::string keyFileErrorMessage(std::string_view fileName, const keystore::StoreError& error) {
  // The text is turned into UTF-8 before it is escaped, so the escaping works on characters in the
  // encoding of the rest of the line.
  const std::string text = encoding::shiftJisToUtf8(errors::fatalErrorMessage(error.number));
  return output::escapeForTerminal(fileName) + ": " + output::escapeForTerminal(text) + ": " +
         output::escapeForTerminal(keystore::failureSentence(error));
}

void warnSavedBut(std::string_view fileName, const keystore::StoreError& afterTheSwitch, std::ostream& err) {
  err << "plvkey: warning: " << output::escapeForTerminal(fileName) << ": "
      << output::escapeForTerminal(keystore::savedButSentence(afterTheSwitch)) << "\n";
}

bool saveKeyFileFor(keystore::KeyStore& store, const keyfile::KeyFileContents& contents, std::ostream& err) {
  const keystore::StoreError failure = keystore::saveKeyFile(store, contents);
  if (!failure) return true;
  if (failure.contentInPlace) {
    warnSavedBut(store.name(), failure, err);
    return true;
  }
  err << "plvkey: " << keyFileErrorMessage(store.name(), failure) << "\n";
  return false;
}

bool readKeyFileFor(keystore::KeyStore& store, keyfile::KeyFileContents& contents, std::ostream& err) {
  keystore::LoadNotes notes;
  if (const keystore::StoreError failure = keystore::readKeyFile(store, contents, &notes)) {
    reportReadError(store.name(), failure, err, keystore::adviceAfterFailedLoad(store, failure));
    return false;
  }
  reportLoadNotes(store.name(), notes, err);
  return true;
}

}  // namespace tarv::plvkey::commands
