#include "plvkey/commands/key_file_store.h"

#include "keystore/directory_store.h"
#include "keystore/image_store.h"

namespace tarv::plvkey::commands {

std::unique_ptr<keystore::KeyStore> keyFileStoreOf(const CommandLine& line) {
  if (line.image) {
    keystore::ImageKeyStore::Options options;
    options.readForSaving = line.command == Command::kSet;
    options.saveFollowsAtOnce = true;
    return std::make_unique<keystore::ImageKeyStore>(*line.image, line.path, options);
  }
  using Lookup = keystore::DirectoryKeyStore::Lookup;
  return std::make_unique<keystore::DirectoryKeyStore>(line.file,
                                                       line.fileGiven ? Lookup::kAsGivenFirst : Lookup::kAnyCase);
}

}  // namespace tarv::plvkey::commands
