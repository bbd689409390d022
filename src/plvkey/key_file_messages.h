#pragma once
// How plvkey reports a key file it could not read or write: with the error number and text
// that tarv itself reports for the same failure, in UTF-8, and the system's reason.

#include <ostream>
#include <string>
#include <string_view>

#include "host/files/file_errors.h"

namespace tarv::plvkey {

// "plv_key.dat: パス名が不適切です(ERR=75): Permission denied"; the name is made safe for a
// terminal. A failure of the file's content has no reason after the text.
std::string keyFileErrorMessage(std::string_view fileName, const host::files::FileError& error);

// The message for a key file that could not be read, on `err`; for a missing file, a
// pointer to init as well.
void reportReadError(std::string_view fileName, const host::files::FileError& error, std::ostream& err);

}  // namespace tarv::plvkey
