#pragma once
// The tool's load and save of its key file, plv_key.dat in the current directory or the one
// inside a disk image, through the store that keeps it. A failure ends the program with the
// fatal error report, located at the site of the operation that failed.

#include "keyfile/key_bindings.h"
#include "keystore/key_store.h"

namespace tarv::app {

// tarv's exit status when a disk image holds no key file where it was looked for: none or
// several, and no --path, or none at the --path given; the status plvkey gives for a key
// file it cannot read.
inline constexpr int kKeyFileNotChosenExitCode = 3;

// Fills `into` from the store; the store notes where it found the file, for the save. The
// quit key may take effect between the load's steps.
void loadKeyFile(keystore::KeyStore& store, keyfile::KeyFileContents& into);
// One step: no event is acted on until the key file has been replaced. A failure after the
// switch (the flush of the directory) ends no run: the keys are saved, and the end of the
// run says what failed.
void saveKeyFile(keystore::KeyStore& store, const keyfile::KeyFileContents& contents);

}  // namespace tarv::app
