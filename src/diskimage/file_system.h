#pragma once
// A volume's file system as DiskImage uses it, whatever the file system is: the file a
// path leads to found, read and replaced whole, a new file created, the directory tree
// walked. FAT12, FAT16 and FAT32 are behind it (fat/fat_file_system.h); DiskImage sees
// nothing of them but this.
//
// A find leaves a Location, which the read, the replace or the create that follows takes:
// the path is walked once an operation. A file system keeps what it has read of its volume
// until it writes (fat/fat_file_system.h), so that a find, a read and the checks before a
// write read nothing twice.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/disk_view.h"
#include "diskimage/dos_timestamp.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage {

// What a find looks for: the file the names lead to, or the directory that is to hold a
// new file of the last name.
enum class Sought { File, DirectoryForNewFile };

// Where a find led, for the operation that follows it on the same file system, before
// anything is written.
struct Location {
  // The directory that holds the file (or is to hold the new one): the file system's own
  // number for it, and its path from the root ("" for the root itself).
  std::uint64_t directory = 0;
  std::string directoryPath;
  // The file's entry in that directory, and its name as the entry holds it; for a new
  // file, its name as the path gives it.
  std::size_t entry = 0;
  PackedName name{};
};

// A file or a directory that a walk meets (no volume label, no "." or "..").
struct WalkedEntry {
  const std::string& directory;  // the path of the directory that holds it
  PackedName name;
  bool isDirectory = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Follows `names` from the root directory: no error; errors::kPathNotFound when a name
  // before the last is missing or is no directory; for Sought::File, errors::kFileNotFound
  // when the last is missing and errors::kBadPathName when it is a directory or the label;
  // errors::kBadDisk for a directory that does not hold together.
  virtual DiskError find(const std::vector<PackedName>& names, Sought sought, Location& found) = 0;
  // The content of the file `file` (Sought::File): no error, or errors::kBadDisk when its
  // clusters do not hold it, or a failed read.
  virtual DiskError read(const Location& file, std::string& bytes) = 0;
  // Gives the file `file` the content `bytes`, its time of writing `written`, copy-on-write
  // (fat/copy_on_write.h), with the refusals and the failures said there.
  virtual DiskError replace(const Location& file, std::string_view bytes, DosTimestamp written) = 0;
  // Makes the file `place.name` in the directory `place` (Sought::DirectoryForNewFile):
  // errors::kAlreadyExists when the name is taken, and what fat/copy_on_write.h says.
  virtual DiskError create(const Location& place, std::string_view bytes, DosTimestamp written) = 0;
  // Gives `visit` every file and directory, the root's first, each directory's entries in
  // their order and a subdirectory's before its parent's next entry: no error, or
  // errors::kBadDisk for a tree that does not hold together (fat/directory_tree.h).
  virtual DiskError walk(const std::function<void(const WalkedEntry&)>& visit) = 0;
};

// Whether a volume's first bytes (3 at least) start as those of a file system this library
// reads do (a FAT boot sector's jump), so that it is worth opening; another system's
// partition does not.
bool startsAFileSystem(std::span<const std::uint8_t> firstBytes);

// The file system of the volume at byte `start` of `disk`, with `room` bytes of the disk
// for it: no error, or errors::kBadDisk naming what of its boot sector does not hold
// together (also one that starts as no boot sector at all).
DiskError openFileSystem(const DiskView& disk, std::uint64_t start, std::uint64_t room,
                         std::unique_ptr<FileSystem>& fileSystem);

}  // namespace tarv::diskimage
