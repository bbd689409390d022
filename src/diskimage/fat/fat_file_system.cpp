#include "diskimage/fat/fat_file_system.h"

#include "diskimage/fat/copy_on_write.h"
#include "diskimage/fat/directory_tree.h"
#include "diskimage/fat/file_content.h"
#include "diskimage/fat/path_lookup.h"

namespace tarv::diskimage::fat {

DiskError FatFileSystem::open(const DiskView& disk, std::uint64_t start, std::uint64_t room) {
  openVolume_.reset();
  return volume_.open(disk, start, room);
}

OpenVolume& FatFileSystem::opened() {
  if (!openVolume_) openVolume_.emplace(volume_);
  return *openVolume_;
}

DiskError FatFileSystem::directoryAt(const Location& at, Directory& directory) {
  return opened().directory(static_cast<std::uint32_t>(at.directory), at.directoryPath, directory);
}

DiskError FatFileSystem::find(const std::vector<PackedName>& names, Sought sought, Location& found) {
  Directory parent;
  if (sought == Sought::DirectoryForNewFile) {
    if (DiskError e = findParentDirectory(opened(), names, parent)) return e;
    found = {parent.firstCluster, parent.path, 0, names.back()};
    return {};
  }
  const DirectoryEntry* file = nullptr;
  if (DiskError e = findFile(opened(), names, parent, file)) return e;
  found = {parent.firstCluster, parent.path, static_cast<std::size_t>(file - parent.entries.data()), file->name()};
  return {};
}

DiskError FatFileSystem::read(const Location& file, std::string& bytes) {
  Directory parent;
  if (DiskError e = directoryAt(file, parent)) return e;
  return readFileContent(opened(), parent.entries.at(file.entry), pathIn(parent, file.name), bytes);
}

DiskError FatFileSystem::replace(const Location& file, std::string_view bytes, DosTimestamp written) {
  Directory parent;
  if (DiskError e = directoryAt(file, parent)) return e;
  const DiskError e =
      replaceFileContent(opened(), parent.entries.at(file.entry), pathIn(parent, file.name), bytes, written);
  opened().forget();  // what the write changed, or left half done, is read anew
  return e;
}

DiskError FatFileSystem::create(const Location& place, std::string_view bytes, DosTimestamp written) {
  Directory parent;
  if (DiskError e = directoryAt(place, parent)) return e;
  if (const DirectoryEntry* taken = parent.find(place.name)) {
    return diskError(errors::kAlreadyExists, quoted(pathIn(parent, taken->name())) + " already exists");
  }
  const DiskError e = createFileEntry(opened(), parent, place.name, bytes, written);
  opened().forget();
  return e;
}

DiskError FatFileSystem::walk(const std::function<void(const WalkedEntry&)>& visit) {
  return walkTree(opened(), [&](const Directory& directory) -> DiskError {
    for (const DirectoryEntry* e : directory.live()) {
      if (!e->isLabel() && !e->isDotEntry()) visit({directory.path, e->name(), e->isDirectory()});
    }
    return {};
  });
}

}  // namespace tarv::diskimage::fat
