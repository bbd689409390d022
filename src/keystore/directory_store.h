#pragma once
// The key file as a file in a directory of the system.
//
// Its name is found as DOS finds names, without regard to the case of the letters A to Z:
// a key file copied out of a disk image as PLV_KEY.DAT is the game's plv_key.dat. One name
// found is the key file: it is read, and replaced under its own name, so no second file
// ever appears beside it. Two or more names that differ only by case are refused with 75,
// naming them, since DOS could not tell them apart. With none, the name is the one given:
// a read fails with 53, a replace creates the file under that name.
//
// A read notes where the path led; a replace after it writes through no symbolic link the
// read did not go through (see os::files::replaceFileContents). Both follow a link in a
// sticky directory that anyone may write only where the kernel's rule for such links
// allows it, whether or not the machine has that rule switched on.

#include <optional>
#include <string>

#include "keystore/key_store.h"
#include "os/files/file_origin.h"

namespace tarv::keystore {

class DirectoryKeyStore : public KeyStore {
 public:
  enum class Lookup {
    kAnyCase,       // the tool's own key file: any case of the name, the given one too
    kAsGivenFirst,  // a path the user gave: its last name by any case only where nothing
                    // has that name as given
  };

  // The tool's own key file: plv_key.dat in the current directory.
  DirectoryKeyStore() : DirectoryKeyStore(std::string(kKeyFileName), Lookup::kAnyCase) {}
  DirectoryKeyStore(std::string path, Lookup lookup) : path_(std::move(path)), lookup_(lookup) {}

  // The path, its last name as it was found once it was looked for.
  std::string name() const override { return found_ ? *found_ : path_; }
  StoreError openForReading(std::unique_ptr<StoredFile>& into) override;
  StoreError replace(std::string_view bytes) override;
  Creation create(std::string_view bytes) override;
  bool keptAt(const std::string& path) const override;

 private:
  // The path's directory part, "" or ending in "/", and its last name.
  struct Parts {
    std::string directory;
    std::string last;
  };
  Parts parts() const;
  // Finds the key file's name once, as the class comment says; the refusal of two or more
  // names, at `operation`.
  StoreError findName(errors::Operation operation);

  std::string path_;
  Lookup lookup_;
  std::optional<std::string> found_;  // the path with its last name as found
  std::optional<os::files::FileOrigin> origin_;  // where the read found the file
};

}  // namespace tarv::keystore
