#include "diskimage/disk_image.h"

#include <algorithm>
#include <array>

#include "diskimage/pc98_partitions.h"
#include "encoding/ascii_case.h"
#include "encoding/shift_jis.h"

namespace tarv::diskimage {

namespace {

constexpr std::string_view kIplName = "IPL1";

std::string volumeName(int number, const std::string& name) {
  std::string text = "partition " + std::to_string(number);
  if (!name.empty()) text += " " + quoted(name);
  return text;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// ASCII letters folded, never the second byte of a Shift-JIS character, blanks around
// cut: how a partition's name is matched.
std::string nameKey(std::string_view name) {
  std::string key(trimmed(name));
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(key[i]);
    if (encoding::isShiftJisLeadByte(b) && i + 1 < key.size()) {
      ++i;
    } else {
      key[i] = encoding::asciiUpper(key[i]);
    }
  }
  return key;
}

// False for an empty text, which has no digit to read as a number.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Success leaves at least one volume in `volumes_`, which volumeOf counts on. Pointers to volumes
// handed out within an operation would dangle after another open(), as the list is rebuilt.
DiskError DiskImage::open(BlockDevice& device) {
  volumes_.clear();
  partitioned_ = false;
  DiskError e = openContainer(device, container_);
  if (!e) e = openVolumes();
  if (e) {
    volumes_.clear();  // nothing of a refused image is used
    partitioned_ = false;
  }
  return e;
}

DiskError DiskImage::openVolumes() {
  const DiskView& disk = container_.disk;
  Volume v;
  if (!mayHoldPartitions(container_.kind)) {
    if (DiskError e = openFileSystem(disk, 0, disk.size(), v.files)) return e;
    volumes_.push_back(std::move(v));
    return {};
  }
  // The IPL starts with a jump, as a boot sector does, and names itself; a hard disk
  // formatted without partitions has a boot sector there instead.
  std::array<std::uint8_t, 8> first{};
  if (DiskError e = disk.read(0, first)) return e;
  if (std::equal(kIplName.begin(), kIplName.end(), first.begin() + 4) || !startsAFileSystem(first)) {
    return openPartitions();
  }
  const DiskError asVolume = openFileSystem(disk, 0, disk.size(), v.files);
  if (!asVolume) {
    volumes_.push_back(std::move(v));
    return {};
  }
  if (!openPartitions()) return {};
  volumes_.clear();
  partitioned_ = false;
  return asVolume;
}

DiskError DiskImage::openPartitions() {
  partitioned_ = true;
  std::vector<Pc98Partition> partitions;
  if (DiskError e = readPartitionTable(container_.disk, container_.geometry, partitions)) return e;
  std::string others;
  for (const Pc98Partition& p : partitions) {
    Volume v;
    v.number = p.number;
    v.name = p.name;
    std::array<std::uint8_t, 3> first{};
    if (DiskError e = container_.disk.read(p.start, first)) return e;
    if (!startsAFileSystem(first)) {
      others += (others.empty() ? "" : ", ") + volumeName(v.number, v.name);
      continue;  // another system's
    }
    if (DiskError e = openFileSystem(container_.disk, p.start, p.room, v.files)) return inVolume(v, std::move(e));
    volumes_.push_back(std::move(v));
  }
  if (volumes_.empty()) {
    return diskError(errors::kBadDisk, partitions.empty() ? "the hard disk's partition table lists no partition"
                                                          : "no partition holds a FAT file system (" + others + ")");
  }
  return {};
}

DiskError DiskImage::inVolume(const Volume& volume, DiskError error) const {
  if (partitioned_ && error) error.message = volumeName(volume.number, volume.name) + ": " + error.message;
  return error;
}

DiskError DiskImage::refuseWriting() const {
  if (!container_.writeProtected) return {};
  return diskError(errors::kWriteProtected, "the disk is write-protected (the " +
                                                std::string(containerName(container_.kind)) + " image's own flag)");
}

DiskError DiskImage::walkVolumes(const std::function<void(const Volume&, const WalkedEntry&)>& visit) const {
  for (const Volume& v : volumes_) {
    const DiskError e = v.files->walk([&](const WalkedEntry& entry) { visit(v, entry); });
    if (e) return inVolume(v, e);
  }
  return {};
}

DiskError DiskImage::findFiles(std::string_view name, std::vector<FoundFile>& found) const {
  found.clear();
  const std::optional<PackedName> packed = packName(name);
  if (!packed) return diskError(errors::kBadPathName, quoted(name) + " is no DOS 8.3 name");
  return walkVolumes([&](const Volume& v, const WalkedEntry& e) {
    if (!e.isDirectory && sameName(e.name, *packed)) found.push_back({v.number, joinedPath(e.directory, e.name), false});
  });
}

DiskError DiskImage::listTree(std::vector<FoundFile>& found) const {
  found.clear();
  return walkVolumes([&](const Volume& v, const WalkedEntry& e) {
    found.push_back({v.number, joinedPath(e.directory, e.name), e.isDirectory});
  });
}

std::string DiskImage::pathOf(const FoundFile& file) const {
  // Counts FAT volumes, not partitions: a hard disk with a single FAT volume needs no prefix.
  return volumes_.size() > 1 ? std::to_string(file.volume) + ":" + file.path : file.path;
}

DiskError DiskImage::candidates(const DosPath& path, std::vector<const Volume*>& volumes) const {
  volumes.clear();
  if (volumes_.empty()) return diskError(errors::kDeviceError, "no image is open");
  if (path.volume.empty()) {
    for (const Volume& v : volumes_) volumes.push_back(&v);
    return {};
  }
  const std::string_view prefix = trimmed(path.volume);
  const bool byNumber = allDigits(prefix);
  for (const Volume& v : volumes_) {
    const bool named = byNumber ? prefix.size() <= 2 && std::stoi(std::string(prefix)) == v.number
                                : !v.name.empty() && nameKey(v.name) == nameKey(prefix);
    if (named) volumes.push_back(&v);
  }
  if (volumes.size() == 1) return {};
  std::string list;
  for (const Volume& v : volumes_) list += (list.empty() ? "" : ", ") + volumeName(v.number, v.name);
  if (volumes.empty()) {
    return diskError(errors::kPathNotFound, "no FAT volume is " +
                                                (byNumber ? "partition " + std::string(prefix) : quoted(path.volume)) +
                                                "; the image's are " + list);
  }
  return diskError(errors::kAmbiguousName,
                   "several FAT volumes are named " + quoted(path.volume) + ": name one by its number (" + list + ")");
}

DiskError DiskImage::volumeOf(const DosPath& path, std::string_view text, Sought sought, Reached& reached) const {
  reached = Reached{};
  std::vector<const Volume*> possible;
  if (DiskError e = candidates(path, possible)) return e;
  std::vector<Reached> holding;
  DiskError firstMiss;
  std::string misses;
  for (const Volume* v : possible) {
    Location location;
    DiskError e = v->files->find(path.names, sought, location);
    if (!e) {
      holding.push_back({v, std::move(location)});
      continue;
    }
    // A volume that does not hold together is reported, never passed over.
    if (e.number != errors::kFileNotFound && e.number != errors::kPathNotFound) return inVolume(*v, std::move(e));
    // A volume where only the file is missing says more than one where its directory is:
    // so the number does not hang on the order of the partitions.
    if (!firstMiss || (e.number == errors::kFileNotFound && firstMiss.number != errors::kFileNotFound)) firstMiss = e;
    misses += (misses.empty() ? "" : "; ") + inVolume(*v, std::move(e)).message;
  }
  if (holding.size() == 1) {
    reached = std::move(holding.front());
    return {};
  }
  if (holding.empty()) {
    if (possible.size() == 1) return inVolume(*possible.front(), std::move(firstMiss));
    return diskError(firstMiss.number, "no FAT volume holds " + quoted(text) + " (" + misses + ")");
  }
  std::string list;
  for (const Reached& r : holding) list += (list.empty() ? "" : ", ") + volumeName(r.volume->number, r.volume->name);
  return diskError(errors::kAmbiguousName, quoted(text) + " is found on several FAT volumes (" + list +
                                             "): put the partition's number before it, as " +
                                             std::to_string(holding[0].volume->number) + ":" + std::string(text));
}

DiskError DiskImage::reach(std::string_view text, Sought sought, bool writing, Reached& reached) const {
  DosPath path;
  if (DiskError e = parseDosPath(text, path)) return e;
  if (writing) {
    if (DiskError e = refuseWriting()) return e;
  }
  return volumeOf(path, text, sought, reached);
}

DiskError DiskImage::readFile(std::string_view text, std::string& bytes) const {
  bytes.clear();
  Reached file;
  if (DiskError e = reach(text, Sought::File, false, file)) return e;
  return inVolume(*file.volume, file.volume->files->read(file.location, bytes));
}

DiskError DiskImage::replaceFile(std::string_view text, std::string_view bytes, DosTimestamp written) const {
  Reached file;
  if (DiskError e = reach(text, Sought::File, true, file)) return e;
  return inVolume(*file.volume, file.volume->files->replace(file.location, bytes, written));
}

DiskError DiskImage::createFile(std::string_view text, std::string_view bytes, DosTimestamp written) const {
  Reached place;
  if (DiskError e = reach(text, Sought::DirectoryForNewFile, true, place)) return e;
  return inVolume(*place.volume, place.volume->files->create(place.location, bytes, written));
}

}  // namespace tarv::diskimage
