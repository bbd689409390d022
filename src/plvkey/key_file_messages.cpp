/*
 * Builds the one-line message for a key file error from the file name, tarv's own text for the
 * error number and the system's reason, and prints it for failed reads.
 */
#include "plvkey/key_file_messages.h"

#include "encoding/text_encoding.h"
#include "errors/fatal_error_messages.h"
#include "plvkey/terminal_text.h"

namespace tarv::plvkey {

std::string keyFileErrorMessage(std::string_view fileName, const host::files::FileError& error) {
  const std::string text = encoding::shiftJisToUtf8(errors::fatalErrorMessage(error.number));
  std::string message = escapeForTerminal(fileName) + ": " + escapeForTerminal(text);
  // The reason is tested first so that a message without one doesn't end in a stray colon.
  if (const std::string_view reason = host::files::reasonText(error.reason); !reason.empty()) {
    message.append(": ").append(reason);
  }
  return message;
}

void reportReadError(std::string_view fileName, const host::files::FileError& error, std::ostream& err) {
  err << "plvkey: " << keyFileErrorMessage(fileName, error) << "\n";
  if (error.number == 53) err << "plvkey: 'plvkey init' writes a new key file with the default layout\n";
}

}  // namespace tarv::plvkey
