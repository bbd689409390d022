#include "plvkey/key_file_messages.h"

#include "platform/encoding/text_encoding.h"
#include "platform/fatal_error.h"
#include "plvkey/terminal_text.h"

namespace tarv::plvkey {

std::string keyFileErrorMessage(std::string_view fileName, int errorNumber) {
  const std::string text = encoding::shiftJisToUtf8(platform::fatalErrorMessage(errorNumber));
  return escapeForTerminal(fileName) + ": " + escapeForTerminal(text);
}

void reportReadError(std::string_view fileName, int errorNumber, std::ostream& err) {
  err << "plvkey: " << keyFileErrorMessage(fileName, errorNumber) << "\n";
  if (errorNumber == 53) err << "plvkey: 'plvkey init' writes a new key file with the default layout\n";
}

}  // namespace tarv::plvkey
