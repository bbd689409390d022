#pragma once
// The store that keeps the key file a command line names.

#include <memory>

#include "keystore/key_store.h"
#include "plvkey/commands/command_line.h"

namespace tarv::plvkey::commands {

// tarv's own key file, plv_key.dat in the current directory found by any case, or the FILE
// given, by any case of its last name only where nothing has that name as given; or the
// key file inside the disk image of --image, which set reads for its save (an image
// another process holds is refused at the read already; show and check may read it).
std::unique_ptr<keystore::KeyStore> keyFileStoreOf(const CommandLine& line);

}  // namespace tarv::plvkey::commands
