#pragma once
// One read or one write of the key file at a path, each through a store of its own, as a
// plvkey command given that path reads or writes it.

#include <string>

#include "keyfile/key_bindings.h"
#include "keystore/directory_store.h"
#include "keystore/load_and_save.h"

namespace tarv::testing {

inline keystore::DirectoryKeyStore storeAt(const std::string& path) {
  return keystore::DirectoryKeyStore(path, keystore::DirectoryKeyStore::Lookup::kAsGivenFirst);
}

inline keystore::StoreError readKeyFileAt(const std::string& path, keyfile::KeyFileContents& into) {
  keystore::DirectoryKeyStore store = storeAt(path);
  return keystore::readKeyFile(store, into);
}

inline keystore::StoreError writeKeyFileAt(const std::string& path, const keyfile::KeyFileContents& contents) {
  keystore::DirectoryKeyStore store = storeAt(path);
  return keystore::saveKeyFile(store, contents);
}

}  // namespace tarv::testing
