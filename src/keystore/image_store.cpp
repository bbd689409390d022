#include "keystore/image_store.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "encoding/dos_text.h"
#include "keystore/image_device.h"
#include "os/files/path_walk.h"
#include "os/files/write_is_one_step.h"
#include "os/holders/open_holders.h"
#include "os/posix/local_time.h"

namespace tarv::keystore {

namespace {

using diskimage::DiskError;

// The key file's bytes, read out of the image whole when it was opened.
class ImageStoredFile : public StoredFile {
 public:
  explicit ImageStoredFile(std::string bytes) : bytes_(std::move(bytes)) {}
  ReadResult read(std::span<std::uint8_t> into) override {
    // at_ never passes the size, so the subtraction cannot wrap. With 10 bytes, at_ 8 and room for
    // 4, count is 2; the next read gives 0 bytes and no error number, which is how the end shows.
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
  const std::optional<os::posix::LocalTime> local = os::posix::localTimeNow();
  if (!local) return diskimage::dosTimestampOf(1980, 1, 1, 0, 0, 0);
  return diskimage::dosTimestampOf(local->year, local->month, local->day, local->hour, local->minute, local->second);
}

using errors::Operation;

// The operations of one use of the image, a read or a write, that the store itself names.
struct ImageOperations {
  Operation open;
  Operation holders;
  Operation recognise;
  Operation find;
};

constexpr ImageOperations operationsFor(os::files::ImageFile::Access access) {
  if (access == os::files::ImageFile::Access::Read) {
    return {Operation::kOpenImage, Operation::kFindHolders, Operation::kRecogniseImage, Operation::kFindInImage};
  }
  return {Operation::kOpenImageToWrite, Operation::kFindHoldersToWrite, Operation::kRecogniseImageToWrite,
          Operation::kFindInImageToWrite};
}

}  // namespace

// The image file, the device over it and the disk recognised on it, for one use.
struct ImageKeyStore::OpenImage {
  explicit OpenImage(Access access) : access(access) {}

  Access access;
  // The members are destroyed in reverse order: the disk, then the device, then the file the
  // device refers to. As that reference points into this struct, it must not be moved once
  // openImage has filled it.
  os::files::ImageFile file;
  std::optional<ImageDevice> device;
  diskimage::DiskImage disk;
};

ImageKeyStore::ImageKeyStore(std::string image, std::optional<std::string> dosPath, Options options)
    : image_(std::move(image)), options_(std::move(options)) {
  if (dosPath) path_ = encoding::dosPathOfTyped(*dosPath);
}

std::string ImageKeyStore::name() const { return path_ ? image_ + ": " + encoding::shownDosText(*path_) : image_; }

StoreError ImageKeyStore::imageError(const DiskError& error, Operation operation, const OpenImage& image) const {
  if (!error) return {};
  const Operation failedCall = image.device ? image.device->failedOperation() : Operation::kNone;
  StoreError failed{error.number, 0, encoding::shownDosText(error.message),
                    failedCall != Operation::kNone ? failedCall : operation};
  failed.contentInPlace = error.contentInPlace;
  return failed;
}

diskimage::DosTimestamp ImageKeyStore::now() const { return options_.clock ? options_.clock() : localTimeNow(); }

StoreError ImageKeyStore::openImage(OpenImage& image, bool checkHolders) const {
  const ImageOperations operations = operationsFor(image.access);
  if (const os::files::FileError e = image.file.open(image_, image.access)) {
    StoreError refused = storeErrorOf(e);
    refused.detail = "the image file could not be opened";
    refused.operation = operations.open;
    return refused;
  }
  // Nobody else has the image open when the kernel says so: no process to look for.
  if (checkHolders && !image.file.openedOnlyHere()) {
    os::files::FileError cutShort;
    const std::vector<os::holders::FileHolder> holders = os::holders::processesHolding(image.file.identity(), &cutShort);
    // A look that could not be made whole is no proof that nobody holds the image.
    if (cutShort && holders.empty()) {
      StoreError refused = storeErrorOf(cutShort);
      refused.detail = "the processes that have the image open could not be looked for";
      refused.operation = operations.holders;
      return refused;
    }
    if (!holders.empty()) {
      const std::string who = os::holders::holdersText(holders);
      return {errors::kWriteProtected, 0,
              "the image is open in " + std::string(holders.size() == 1 ? "another process, " : "other processes, ") +
                  who + ": close it, or eject the disk, first",
              operations.holders};
    }
  }
  image.device.emplace(image.file, image.access == Access::Read ? Operation::kReadImage : Operation::kReadImageToWrite);
  if (const DiskError e = image.disk.open(*image.device)) return imageError(e, operations.recognise, image);
  return {};
}

StoreError ImageKeyStore::findKeyFile(const OpenImage& image) {
  if (path_) return {};
  const Operation operation = operationsFor(image.access).find;
  std::vector<diskimage::FoundFile> found;
  if (const DiskError e = image.disk.findFiles(kImageKeyFileName, found)) return imageError(e, operation, image);
  if (found.size() == 1) {
    path_ = image.disk.pathOf(found.front());
    return {};
  }
  StoreError notChosen;
  if (found.empty()) {
    notChosen = {errors::kFileNotFound, 0,
                 "the image holds no file named " + std::string(kImageKeyFileName) +
                     " in any directory: name the key file with --path",
                 operation};
  } else {
    std::string list;
    for (const diskimage::FoundFile& f : found) {
      list += (list.empty() ? "" : ", ") + encoding::shownDosText(image.disk.pathOf(f));
    }
    notChosen = {errors::kAmbiguousName, 0,
                 "the image holds several files named " + std::string(kImageKeyFileName) + " (" + list +
                     "): name the key file with --path",
                 operation};
  }
  notChosen.keyFileNotChosen = true;
  return notChosen;
}

StoreError ImageKeyStore::openForReading(std::unique_ptr<StoredFile>& into) {
  OpenImage image(Access::Read);
  const StoreError opened = openImage(image, options_.readForSaving);
  imageMissing_ = opened.number == errors::kFileNotFound && opened.reason != 0;
  if (opened) return opened;
  holdersLookedFor_ = options_.readForSaving && options_.saveFollowsAtOnce;
  if (StoreError e = findKeyFile(image)) return e;
  std::string bytes;
  if (const DiskError e = image.disk.readFile(*path_, bytes)) {
    StoreError failed = imageError(e, Operation::kReadFromImage, image);
    // A path that leads to nothing names no key file, as no path at all would not.
    failed.keyFileNotChosen = e.number == errors::kFileNotFound || e.number == errors::kPathNotFound;
    return failed;
  }
  into = std::make_unique<ImageStoredFile>(std::move(bytes));
  return {};
}

StoreError ImageKeyStore::replace(std::string_view bytes) {
  const os::files::WriteIsOneStep oneStep;
  OpenImage image(Access::ReadWrite);
  const bool lookForHolders = !std::exchange(holdersLookedFor_, false);
  if (StoreError e = openImage(image, lookForHolders)) return e;
  if (StoreError e = findKeyFile(image)) return e;
  const diskimage::DosTimestamp written = now();
  const DiskError replaced = image.disk.replaceFile(*path_, bytes, written);
  // A key file gone from the image since it was read is made anew, as a save makes a
  // missing key file.
  if (replaced.number == errors::kFileNotFound) {
    return imageError(image.disk.createFile(*path_, bytes, written), Operation::kCreateInImage, image);
  }
  return imageError(replaced, Operation::kReplaceInImage, image);
}

Creation ImageKeyStore::create(std::string_view bytes) {
  using Result = Creation::Result;
  {
    // Read-only first: a key file that is there already is left alone, and needs no write.
    OpenImage image(Access::Read);
    if (StoreError e = openImage(image, false)) return {Result::kFailed, std::move(e), {}};
    if (StoreError e = findKeyFile(image)) return {Result::kFailed, std::move(e), {}};
    std::string existing;
    const DiskError read = image.disk.readFile(*path_, existing);
    if (!read) return {Result::kExists, {}, {name()}};
    if (read.number != errors::kFileNotFound) {
      return {Result::kFailed, imageError(read, Operation::kReadFromImage, image), {}};
    }
  }
  const os::files::WriteIsOneStep oneStep;
  OpenImage image(Access::ReadWrite);
  if (StoreError e = openImage(image, true)) return {Result::kFailed, std::move(e), {}};
  if (const DiskError e = image.disk.createFile(*path_, bytes, now())) {
    return {e.contentInPlace ? Result::kCreated : Result::kFailed, imageError(e, Operation::kCreateInImage, image), {}};
  }
  return {};
}

bool ImageKeyStore::keptAt(const std::string& path) const { return os::files::sameExistingFile(path, image_); }

std::string ImageKeyStore::initCommand() const {
  // Rests on what the last openForReading found; the empty command makes adviceAfterFailedLoad
  // give no advice.
  return imageMissing_ ? std::string() : "plvkey init --image IMAGE --path PATH";
}

}  // namespace tarv::keystore
