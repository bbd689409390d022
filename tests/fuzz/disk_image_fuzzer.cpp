// Any bytes as a disk image: recognising the container, the partitions and the FAT
// volumes, searching, reading, replacing and creating files never crash, hang or read out
// of bounds; every failure is one of the image's error numbers with a message free of
// control bytes; a replace or a creation that succeeds reads back as written, and every
// other file and directory reads back as it did before it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diskimage/disk_image.h"
#include "diskimage/memory_device.h"
#include "support/written_timestamp.h"

namespace {

using namespace tarv::diskimage;
using tarv::testing::kWritten;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkError(const DiskError& e) {
  if (!e) return;
  namespace errors = tarv::errors;
  static constexpr int kNumbers[] = {errors::kBadDisk,      errors::kWriteProtected, errors::kFileNotFound,
                                     errors::kPathNotFound, errors::kDiskFull,       errors::kTooManyFiles,
                                     errors::kBadPathName,  errors::kDeviceError};
  bool known = false;
  for (const int n : kNumbers) known = known || e.number == n;
  check(known);
  check(!e.message.empty());
  for (const char c : e.message) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

void readBack(const DiskImage& disk, const std::string& path, const std::string& expected) {
  std::string bytes;
  const DiskError e = disk.readFile(path, bytes);
  check(!e);
  check(bytes == expected);
}

// Every file's content (or the error that reading it gave) and every directory, by path.
using Tree = std::map<std::string, std::pair<bool, std::string>>;

Tree treeOf(const DiskImage& disk) {
  Tree tree;
  std::vector<FoundFile> all;
  if (disk.listTree(all)) return tree;
  for (const FoundFile& f : all) {
    const std::string path = disk.pathOf(f);
    std::string bytes;
    if (!f.isDirectory) {
      if (const DiskError e = disk.readFile(path, bytes)) bytes = "error " + std::to_string(e.number);
    }
    tree[path] = {f.isDirectory, bytes};
  }
  return tree;
}

// After a write of `content` into one file that succeeded: every file and directory as
// before, but for one file that now holds `content`, changed or new (a creation).
void othersUnchanged(const DiskImage& disk, const Tree& before, const std::string& content) {
  const Tree after = treeOf(disk);
  int written = 0;
  for (const auto& [path, now] : after) {
    const auto was = before.find(path);
    if (was != before.end() && was->second == now) continue;
    check(!now.first && now.second == content);
    ++written;
  }
  check(written <= 1);
  for (const auto& [path, was] : before) check(after.contains(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryDevice device(std::vector<std::uint8_t>(data, data + size));
  DiskImage disk;
  DiskError e = disk.open(device);
  checkError(e);
  if (e) return 0;

  std::vector<FoundFile> found;
  e = disk.findFiles("PLV_KEY.DAT", found);
  checkError(e);
  for (const FoundFile& f : found) {
    std::string bytes;
    checkError(disk.readFile(disk.pathOf(f), bytes));
  }

  // The new content's length from the input, so that it takes a cluster or several.
  const std::string content(size % 3000, 'k');
  if (!found.empty()) {
    const std::string path = disk.pathOf(found.front());
    const Tree before = treeOf(disk);
    e = disk.replaceFile(path, content, kWritten);
    checkError(e);
    check(device.size() == size);
    if (!e) {
      readBack(disk, path, content);
      othersUnchanged(disk, before, content);
    }
  }
  // On the first volume: the lowest partition number that names one (every volume has a
  // root directory, so only a number that names none is refused as a missing path).
  const Tree before = treeOf(disk);
  std::string created;
  for (int number = 1;; ++number) {
    check(number <= 16);  // an image that opens has a volume
    created = std::to_string(number) + ":NEW.DAT";
    e = disk.createFile(created, content, kWritten);
    checkError(e);
    if (e.number != tarv::errors::kPathNotFound) break;
  }
  if (!e) {
    readBack(disk, created, content);
    othersUnchanged(disk, before, content);
  }
  check(device.size() == size);
  return 0;
}
