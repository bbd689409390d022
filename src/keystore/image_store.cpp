#include "keystore/image_store.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "keystore/dos_text.h"
#include "keystore/image_device.h"
#include "os/files/open_holders.h"
#include "os/files/path_walk.h"
#include "os/files/write_is_one_step.h"

namespace tarv::keystore {

namespace {

using diskimage::DiskError;

// The key file's bytes, read out of the image whole when it was opened.
class ImageStoredFile : public StoredFile {
 public:
  explicit ImageStoredFile(std::string bytes) : bytes_(std::move(bytes)) {}
  ReadResult read(std::span<std::uint8_t> into) override {
    const std::size_t count = std::min(into.size(), bytes_.size() - at_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, into.begin());
    at_ += count;
    return {count, 0};
  }
  StoreError refusal() const override { return {}; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

diskimage::DosTimestamp localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return diskimage::dosTimestampOf(1980, 1, 1, 0, 0, 0);
  return diskimage::dosTimestampOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   local.tm_sec);
}

// Each operation of the load and of the save has a site of its own, for the fatal error
// report's address: `load` when `operation` is one of the load's, else `save`. Each
// caller writes the two on lines of their own.
std::source_location ofLoadOrSave(StoreOperation operation, std::source_location load, std::source_location save) {
  return operation == StoreOperation::kOpenForReading || operation == StoreOperation::kReading ? load : save;
}

}  // namespace

// The image file, the device over it and the disk recognised on it, for one operation.
struct ImageKeyStore::OpenImage {
  os::files::ImageFile file;
  std::optional<ImageDevice> device;
  diskimage::DiskImage disk;
};

ImageKeyStore::ImageKeyStore(std::string image, std::optional<std::string> dosPath, Options options)
    : image_(std::move(image)), options_(std::move(options)) {
  if (dosPath) path_ = dosPathOfTyped(*dosPath);
}

std::string ImageKeyStore::name() const { return path_ ? image_ + ": " + shownDosText(*path_) : image_; }

StoreError ImageKeyStore::imageError(const DiskError& error, StoreOperation operation, Site site) const {
  if (!error) return {};
  return {error.number, 0, shownDosText(error.message), operation, site};
}

diskimage::DosTimestamp ImageKeyStore::now() const { return options_.clock ? options_.clock() : localTimeNow(); }

StoreError ImageKeyStore::openImage(OpenImage& image, Access access, bool checkHolders, StoreOperation operation) const {
  if (const os::files::FileError e = image.file.open(image_, access)) {
    StoreError refused = storeErrorOf(e);
    refused.detail = "the image file could not be opened";
    refused.operation = operation;
    refused.site = ofLoadOrSave(operation,
                                Site::current(),
                                Site::current());
    return refused;
  }
  // Nobody else has the image open when the kernel says so: no process to look for.
  if (checkHolders && !image.file.openedOnlyHere()) {
    os::files::FileError cutShort;
    const std::vector<os::files::FileHolder> holders = os::files::processesHolding(image.file.identity(), &cutShort);
    // A look that could not be made whole is no proof that nobody holds the image.
    if (cutShort && holders.empty()) {
      StoreError refused = storeErrorOf(cutShort);
      refused.detail = "the processes that have the image open could not be looked for";
      refused.operation = operation;
      refused.site = ofLoadOrSave(operation,
                                  Site::current(),
                                  Site::current());
      return refused;
    }
    if (!holders.empty()) {
      const std::string who = os::files::holdersText(holders);
      return {errors::kWriteProtected, 0,
              "the image is open in " + std::string(holders.size() == 1 ? "another process, " : "other processes, ") +
                  who + ": close it, or eject the disk, first",
              operation,
              ofLoadOrSave(operation,
                           Site::current(),
                           Site::current())};
    }
  }
  image.device.emplace(image.file);
  if (const DiskError e = image.disk.open(*image.device)) {
    return imageError(e, operation,
                      ofLoadOrSave(operation,
                                   Site::current(),
                                   Site::current()));
  }
  return {};
}

StoreError ImageKeyStore::findKeyFile(const diskimage::DiskImage& disk, StoreOperation operation) {
  if (path_) return {};
  std::vector<diskimage::FoundFile> found;
  if (const DiskError e = disk.findFiles(kImageKeyFileName, found)) {
    return imageError(e, operation,
                      ofLoadOrSave(operation,
                                   Site::current(),
                                   Site::current()));
  }
  if (found.size() == 1) {
    path_ = disk.pathOf(found.front());
    return {};
  }
  StoreError notChosen;
  if (found.empty()) {
    notChosen = {errors::kFileNotFound, 0,
                 "the image holds no file named " + std::string(kImageKeyFileName) +
                     " in any directory: name the key file with --path",
                 operation,
                 ofLoadOrSave(operation,
                              Site::current(),
                              Site::current())};
  } else {
    std::string list;
    for (const diskimage::FoundFile& f : found) list += (list.empty() ? "" : ", ") + shownDosText(disk.pathOf(f));
    notChosen = {errors::kBadPathName, 0,
                 "the image holds several files named " + std::string(kImageKeyFileName) + " (" + list +
                     "): name the key file with --path",
                 operation,
                 ofLoadOrSave(operation,
                              Site::current(),
                              Site::current())};
  }
  notChosen.keyFileNotChosen = true;
  return notChosen;
}

StoreError ImageKeyStore::openForReading(std::unique_ptr<StoredFile>& into) {
  OpenImage image;
  const StoreError opened = openImage(image, Access::Read, options_.readForSaving, StoreOperation::kOpenForReading);
  imageMissing_ = opened.number == errors::kFileNotFound && opened.reason != 0;
  if (opened) return opened;
  holdersLookedFor_ = options_.readForSaving && options_.saveFollowsAtOnce;
  if (StoreError e = findKeyFile(image.disk, StoreOperation::kOpenForReading)) return e;
  std::string bytes;
  if (const DiskError e = image.disk.readFile(*path_, bytes)) return imageError(e, StoreOperation::kReading);
  into = std::make_unique<ImageStoredFile>(std::move(bytes));
  return {};
}

StoreError ImageKeyStore::replace(std::string_view bytes) {
  const os::files::WriteIsOneStep oneStep;
  OpenImage image;
  const bool lookForHolders = !std::exchange(holdersLookedFor_, false);
  if (StoreError e = openImage(image, Access::ReadWrite, lookForHolders, StoreOperation::kOpenForWriting)) return e;
  if (StoreError e = findKeyFile(image.disk, StoreOperation::kOpenForWriting)) return e;
  const diskimage::DosTimestamp written = now();
  const DiskError replaced = image.disk.replaceFile(*path_, bytes, written);
  // A key file gone from the image since it was read is made anew, as a save makes a
  // missing key file.
  if (replaced.number == errors::kFileNotFound) {
    return imageError(image.disk.createFile(*path_, bytes, written), StoreOperation::kWriting);
  }
  return imageError(replaced, StoreOperation::kWriting);
}

Creation ImageKeyStore::create(std::string_view bytes) {
  using Result = Creation::Result;
  {
    // Read-only first: a key file that is there already is left alone, and needs no write.
    OpenImage image;
    if (StoreError e = openImage(image, Access::Read, false, StoreOperation::kOpenForReading)) {
      return {Result::kFailed, std::move(e), {}};
    }
    if (StoreError e = findKeyFile(image.disk, StoreOperation::kOpenForReading)) return {Result::kFailed, std::move(e), {}};
    std::string existing;
    const DiskError read = image.disk.readFile(*path_, existing);
    if (!read) return {Result::kExists, {}, {name()}};
    if (read.number != errors::kFileNotFound) {
      return {Result::kFailed, imageError(read, StoreOperation::kOpenForReading), {}};
    }
  }
  const os::files::WriteIsOneStep oneStep;
  OpenImage image;
  if (StoreError e = openImage(image, Access::ReadWrite, true, StoreOperation::kOpenForWriting)) {
    return {Result::kFailed, std::move(e), {}};
  }
  if (const DiskError e = image.disk.createFile(*path_, bytes, now())) {
    return {Result::kFailed, imageError(e, StoreOperation::kWriting), {}};
  }
  return {};
}

bool ImageKeyStore::keptAt(const std::string& path) const { return os::files::sameExistingFile(path, image_); }

std::string ImageKeyStore::initCommand() const {
  return imageMissing_ ? std::string() : "plvkey init --image IMAGE --path PATH";
}

}  // namespace tarv::keystore
