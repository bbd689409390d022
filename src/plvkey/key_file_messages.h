#pragma once
// How plvkey reports a key file it could not read or write: with the error number and text
// that tarv itself reports for the same failure, in UTF-8.

#include <ostream>
#include <string>
#include <string_view>

namespace tarv::plvkey {

// "plv_key.dat: ファイルが見つかりません(ERR=53)"; the name is made safe for a terminal.
std::string keyFileErrorMessage(std::string_view fileName, int errorNumber);

// The message for a key file that could not be read, on `err`; for a missing file, a
// pointer to init as well.
void reportReadError(std::string_view fileName, int errorNumber, std::ostream& err);

}  // namespace tarv::plvkey
