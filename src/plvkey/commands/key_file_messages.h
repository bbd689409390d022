#pragma once
// How plvkey reports a key file it could not read or write: with the error number and text
// that tarv itself reports for the same failure, in UTF-8, and the same English sentence
// as tarv's line on standard error.

#include <ostream>
#include <string>
#include <string_view>

#include "keyfile/key_bindings.h"
#include "keystore/key_store.h"
#include "keystore/store_error.h"

namespace tarv::plvkey::commands {

// "plv_key.dat: パス名が不適切です(ERR=75): Permission denied", "plv_key.dat:
// ファイルの終わりに達しました(ERR=62): end of file: the file ends before its 34th number";
// the name and the sentence are made safe for a terminal.
std::string keyFileErrorMessage(std::string_view fileName, const keystore::StoreError& error);

// The warning after a save whose keys are in place though a step after the switch failed:
// "plvkey: warning: plv_key.dat: the new keys are saved, but fsync of the directory
// failed: ...".
void warnSavedBut(std::string_view fileName, const keystore::StoreError& afterTheSwitch, std::ostream& err);

// Saves `contents` with the key file's save, for a command. True when the keys are saved:
// a failure after the switch (the flush of the directory) is a warning on `err`. False
// when they are not, with the message on `err`.
bool saveKeyFileFor(keystore::KeyStore& store, const keyfile::KeyFileContents& contents, std::ostream& err);

// Reads the key file `store` keeps into `contents`, for a command. True when it was read,
// with what the read noticed as notes on `err` (lines that end in LF alone, which tarv
// reads as numbers run together). False when it was not: the message is on `err`, and for
// a missing file the command that writes one.
bool readKeyFileFor(keystore::KeyStore& store, keyfile::KeyFileContents& contents, std::ostream& err);

}  // namespace tarv::plvkey::commands
