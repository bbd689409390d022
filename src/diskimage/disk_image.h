#pragma once
// A PC-9801 disk image opened for its files: the container recognised, the FAT volumes
// found (a floppy's one, or every FAT partition of a hard disk), and files found, read,
// replaced and created by their DOS paths. Each volume is a FileSystem (file_system.h),
// which does the finding, reading and writing; a replace is copy-on-write
// (fat/copy_on_write.h): the file in the image is always its old content or its new one.
//
// Paths are as dos_path.h says. On a disk of several FAT volumes, a path without a prefix
// means the one volume where it leads to a file (for a new file: to its directory); where
// it does in several, the prefix must say which. Paths and names are the image's own
// bytes: Shift-JIS, as DOS wrote them.
//
// What one open has read of a volume's FAT and directories is kept until a write, so
// that an open reads each FAT sector and each directory once however many searches, reads
// and checks it makes (fat/fat_file_system.h). The image must be opened again when
// another program may have changed it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/block_device.h"
#include "diskimage/container.h"
#include "diskimage/disk_error.h"
#include "diskimage/dos_path.h"
#include "diskimage/dos_timestamp.h"
#include "diskimage/file_system.h"

namespace tarv::diskimage {

struct FoundFile {
  int volume = 1;    // its partition's number in the table (1 to 16); 1 without partitions
  std::string path;  // from the volume's root: "GAME\PLV_KEY.DAT"
  bool isDirectory = false;
};

class DiskImage {
 public:
  // Recognises the container and finds the FAT volumes of the image on `device`, which
  // must outlive the object: no error, or errors::kBadDisk naming the value that does not hold
  // together (a partition that holds another system's file system is left out; one whose
  // boot sector is a broken FAT one is refused).
  DiskError open(BlockDevice& device);

  // Every file named `name` (an 8.3 name, any case) in every volume's directory tree:
  // no error, errors::kBadPathName for a name DOS does not take, or errors::kBadDisk for a directory tree
  // that does not hold together.
  DiskError findFiles(std::string_view name, std::vector<FoundFile>& found) const;
  // Every file and directory of every volume (no label, no "." or ".."), in the order
  // findFiles gives them, each directory before what it holds: no error, or errors::kBadDisk as
  // findFiles.
  DiskError listTree(std::vector<FoundFile>& found) const;
  // The path that leads to `file` alone: with its partition's number on a disk of several
  // FAT volumes ("2:GAME\PLV_KEY.DAT").
  std::string pathOf(const FoundFile& file) const;

  // The content of the file at `path`: no error; errors::kFileNotFound, errors::kPathNotFound, errors::kBadPathName,
  // errors::kAmbiguousName (a path that several volumes hold), or errors::kBadDisk. Where no
  // image is open (its open failed), no volume is looked in: errors::kDeviceError.
  DiskError readFile(std::string_view path, std::string& bytes) const;
  // Gives the file at `path` the content `bytes`, its time of writing `written`, copy-on-
  // write: no error; the refusals of readFile, errors::kWriteProtected, errors::kAccessRefused for a
  // read-only file, errors::kDiskFull, with the old file whole; or a failed read or write.
  DiskError replaceFile(std::string_view path, std::string_view bytes, DosTimestamp written) const;
  // Makes the file at `path`, which must not exist, in its existing directory, its name
  // in upper case: no error; errors::kPathNotFound for a missing directory, errors::kAlreadyExists for a name
  // already taken, errors::kTooManyFiles, errors::kDiskFull, errors::kWriteProtected, errors::kBadDisk, or a failed
  // read or write.
  DiskError createFile(std::string_view path, std::string_view bytes, DosTimestamp written) const;

 private:
  struct Volume {
    // A hard disk's partition, by its entry in the partition table (1 to 16); 1 for the
    // one volume of a disk without partitions.
    int number = 1;
    std::string name;  // the partition's name; empty without partitions
    std::unique_ptr<FileSystem> files;
  };
  // Where a path led: the volume, and where on it.
  struct Reached {
    const Volume* volume = nullptr;
    Location location;
  };

  DiskError openVolumes();
  DiskError openPartitions();
  // What every operation on a path starts with: `text` parsed, a write refused where the
  // disk may not be written, and the one volume where the path leads to what is sought,
  // found there once.
  DiskError reach(std::string_view text, Sought sought, bool writing, Reached& reached) const;
  // The volumes `path` may lie on: the one its prefix names, or all.
  DiskError candidates(const DosPath& path, std::vector<const Volume*>& volumes) const;
  // The one volume, of those `path` may lie on, where it leads to what is sought.
  DiskError volumeOf(const DosPath& path, std::string_view text, Sought sought, Reached& reached) const;
  DiskError inVolume(const Volume& volume, DiskError error) const;
  DiskError refuseWriting() const;
  // Walks every volume's tree, each file and directory given to `visit` with its volume.
  DiskError walkVolumes(const std::function<void(const Volume&, const WalkedEntry&)>& visit) const;

  Container container_;
  // The disk has a partition table: messages name the volume they are about.
  bool partitioned_ = false;
  std::vector<Volume> volumes_;
};

}  // namespace tarv::diskimage
