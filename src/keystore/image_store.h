#pragma once
// The key file as a file inside a PC-9801 disk image, the emulator's disk the game runs
// from (diskimage/): read out of the image and written back into it, so that no FAT tool
// and no partition offset is needed.
//
// The key file is the one at the DOS path given (GAME\PLV_KEY.DAT, with / too, any case,
// a partition's number or name before a colon), else the one file named PLV_KEY.DAT in
// any case anywhere in the image's directories: none is refused with 53, several with 75,
// each naming what was found and asking for the path. The path a read found is the one
// the save writes.
//
// The image file is opened read-only to be read and read-write to be written, so its own
// permissions decide as a plain file's would, and reopened for each: the emulator may
// have run in between. It is opened as every file of the key file is (links in shared
// sticky directories only by the kernel's rule). Before anything is written, and before a
// read that is for a later save, an image that another process has open (an emulator
// with the disk in its drive, which writes its own copy of the sectors back) is refused
// with 70, naming the process. A write is copy-on-write: the key file in the image is
// always its old content or its new one, whatever fails and whenever the tool is killed.

#include <functional>
#include <optional>
#include <string>

#include "diskimage/disk_image.h"
#include "diskimage/dos_timestamp.h"
#include "keystore/key_store.h"
#include "os/files/image_file.h"

namespace tarv::keystore {

// The DOS name of the key file inside an image.
inline constexpr std::string_view kImageKeyFileName = "PLV_KEY.DAT";

class ImageKeyStore : public KeyStore {
 public:
  struct Options {
    // The read is for a later save (tarv, plvkey set): an image another process holds is
    // refused already then, as it would be at the save. A read alone (plvkey show, check)
    // may read a held image.
    bool readForSaving = false;
    // The time a written file gets; the local time now when not given.
    std::function<diskimage::DosTimestamp()> clock;
    // The save follows the read at once, in the same command (plvkey set): the read's look
    // for processes holding the image stands for the save's, milliseconds later.
    bool saveFollowsAtOnce = false;
  };

  // `image`: the image file's path; `dosPath`: the key file's path inside it as the user
  // typed it, or nothing to look for the one PLV_KEY.DAT.
  ImageKeyStore(std::string image, std::optional<std::string> dosPath, Options options);
  ImageKeyStore(std::string image, std::optional<std::string> dosPath)
      : ImageKeyStore(std::move(image), std::move(dosPath), Options{}) {}

  // "disk.hdi: GAME\PLV_KEY.DAT" once the path is known, else "disk.hdi"; the path as
  // UTF-8 (encoding/dos_text.h).
  std::string name() const override;
  StoreError openForReading(std::unique_ptr<StoredFile>& into) override;
  StoreError replace(std::string_view bytes) override;
  Creation create(std::string_view bytes) override;
  // The image file itself, by any name.
  bool keptAt(const std::string& path) const override;
  std::string initCommand() const override;

 private:
  using Access = os::files::ImageFile::Access;
  struct OpenImage;

  // Opens the image file for the image's access, refuses it while another process holds it
  // when `checkHolders`, and recognises the disk; failures in the operations of a read, or
  // of a write, as the access says.
  StoreError openImage(OpenImage& image, bool checkHolders) const;
  // The key file's path in the image: the one given or found before, else the one file
  // named PLV_KEY.DAT; failures as openImage's.
  StoreError findKeyFile(const OpenImage& image);
  // The image's failure in `operation`, or in the call of the image file that failed.
  StoreError imageError(const diskimage::DiskError& error, errors::Operation operation, const OpenImage& image) const;
  diskimage::DosTimestamp now() const;

  std::string image_;
  std::optional<std::string> path_;  // in the image's bytes: given, or found
  Options options_;
  bool imageMissing_ = false;  // the last open found no image file
  bool holdersLookedFor_ = false;  // by the read, for the save that follows at once
};

}  // namespace tarv::keystore
