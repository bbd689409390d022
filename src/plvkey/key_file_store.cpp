/*
 * Makes a directory store for the key file, trying a name the user gave as typed first and finding
 * the default name in any case.
 */
#include "plvkey/key_file_store.h"

#include "keystore/directory_store.h"

namespace tarv::plvkey {

std::unique_ptr<keystore::KeyStore> keyFileStoreOf(const CommandLine& line) {
  using Lookup = keystore::DirectoryKeyStore::Lookup;
  return std::make_unique<keystore::DirectoryKeyStore>(line.file,
                                                       line.fileGiven ? Lookup::kAsGivenFirst : Lookup::kAnyCase);
}

}  // namespace tarv::plvkey
