#pragma once
// Where the key file's bytes are kept: a file in a directory (directory_store.h), or a
// file inside a PC-9801 disk image (image_store.h). The key file's format (keyfile/) knows nothing
// of stores; the load and the save (load_and_save.h) are written once over this interface,
// so that their failures read the same whatever keeps the file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyfile/byte_source.h"
#include "keystore/store_error.h"

namespace tarv::keystore {

// The name the tool and the game know the key file by.
inline constexpr std::string_view kKeyFileName = "plv_key.dat";

// The key file open for reading: its bytes for the reader, which knows only error numbers,
// and the whole failure behind a read that was refused.
class StoredFile : public keyfile::ByteSource {
 public:
  // The refusal of the last read that returned an error number; no error when none did.
  virtual StoreError refusal() const = 0;
};

// What creating the key file came to.
struct Creation {
  enum class Result { kCreated, kExists, kFailed };
  Result result = Result::kCreated;
  // For kFailed; for kCreated, a failure after the switch (contentInPlace), or none.
  StoreError error;
  std::vector<std::string> existing;  // for kExists: the names already there, as named()
};

class KeyStore {
 public:
  KeyStore() = default;
  virtual ~KeyStore() = default;
  KeyStore(const KeyStore&) = delete;
  KeyStore& operator=(const KeyStore&) = delete;

  // The key file's name in messages: "plv_key.dat", "PLV_KEY.DAT" as it was found,
  // "disk.hdi: GAME\PLV_KEY.DAT". Outside text: shown only made safe for a terminal.
  virtual std::string name() const = 0;

  // Opens the key file for reading; it is closed when `into` goes.
  virtual StoreError openForReading(std::unique_ptr<StoredFile>& into) = 0;

  // Gives the key file the content `bytes`, whole: until the new content is complete the
  // old one stays as it was. After a read, the file replaced is the one that was read.
  virtual StoreError replace(std::string_view bytes) = 0;

  // Creates the key file with the content `bytes` where there is none, under any case of
  // its name; an existing one is never touched.
  virtual Creation create(std::string_view bytes) = 0;

  // Whether writing the file at `path` would write where this store keeps the key file
  // (the key file itself, or what holds it), which nothing but the store may write.
  virtual bool keptAt(const std::string& path) const = 0;

  // The command that writes a first key file where this store keeps it, for the advice
  // after a load found none; empty when there is no place for one (the image is missing).
  virtual std::string initCommand() const { return "plvkey init"; }
};

}  // namespace tarv::keystore
