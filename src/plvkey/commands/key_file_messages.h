#pragma once
// How plvkey reports a key file it could not read or write: with the error number and text
// that tarv itself reports for the same failure, in UTF-8, and the same English sentence
// as tarv's line on standard error.

#include <ostream>
#include <string>
#include <string_view>

#include "keystore/load_and_save.h"
#include "keystore/store_error.h"
#include "os/files/file_errors.h"

namespace tarv::plvkey::commands {

// "plv_key.dat: パス名が不適切です(ERR=75): Permission denied", "plv_key.dat:
// ファイルの終わりに達しました(ERR=62): end of file: the file ends before its 34th number";
// the name and the sentence are made safe for a terminal.
std::string keyFileErrorMessage(std::string_view fileName, const keystore::StoreError& error);
std::string keyFileErrorMessage(std::string_view fileName, const os::files::FileError& error);

// The message for a key file that could not be read, on `err`, and a pointer to
// `initCommand` unless it is empty (keystore::initCommandAfter gives it).
void reportReadError(std::string_view fileName, const keystore::StoreError& error, std::ostream& err,
                     std::string_view initCommand);

// What a read that worked noticed, as notes on `err`: lines that end in LF alone, which
// tarv reads as numbers run together.
void reportLoadNotes(std::string_view fileName, const keystore::LoadNotes& notes, std::ostream& err);

}  // namespace tarv::plvkey::commands
