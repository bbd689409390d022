#include "diskimage/fat/path_lookup.h"

#include <string>

namespace tarv::diskimage::fat {

DiskError findParentDirectory(OpenVolume& volume, const std::vector<PackedName>& names, Directory& parent) {
  if (DiskError e = volume.directory(0, "", parent)) return e;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const DirectoryEntry* entry = parent.find(names[i]);
    const std::string path = pathIn(parent, names[i]);
    if (entry == nullptr || entry->isLabel()) {
      return diskError(errors::kPathNotFound,
                       "no directory " + quoted(nameText(names[i])) + " in " + parent.description());
    }
    if (!entry->isDirectory()) return diskError(errors::kPathNotFound, quoted(path) + " is a file, not a directory");
    if (entry->firstCluster() == 0) {
      return diskError(errors::kBadDisk, "directory " + quoted(path) + " has no cluster of its own");
    }
    Directory next;
    if (DiskError e = volume.directory(entry->firstCluster(), path, next)) return e;
    parent = std::move(next);
  }
  return {};
}

DiskError findFile(OpenVolume& volume, const std::vector<PackedName>& names, Directory& parent,
                   const DirectoryEntry*& file) {
  file = nullptr;
  if (DiskError e = findParentDirectory(volume, names, parent)) return e;
  const PackedName& name = names.back();
  const DirectoryEntry* entry = parent.find(name);
  if (entry == nullptr) {
    return diskError(errors::kFileNotFound, "no file " + quoted(nameText(name)) + " in " + parent.description());
  }
  const std::string path = quoted(pathIn(parent, entry->name()));
  if (entry->isLabel()) return diskError(errors::kBadPathName, path + " is the volume's label, not a file");
  if (entry->isDirectory()) return diskError(errors::kBadPathName, path + " is a directory, not a file");
  file = entry;
  return {};
}

}  // namespace tarv::diskimage::fat
