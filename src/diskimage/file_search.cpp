/*
 * Walks the directory tree depth first from the root and collects the paths of matching files. One
 * TreeSearch serves one call; its recursive steps share the result list and the marks of clusters
 * already met. The first error ends the whole walk, and paths found before it stay in the list.
 */
#include "diskimage/file_search.h"

#include <vector>

#include "diskimage/fat_directory.h"

namespace tarv::diskimage {

namespace {

class TreeSearch {
 public:
  // One flag for each cluster number from 0 to the last, hence the + 1: a cluster's number is its
  // index.
  TreeSearch(const FatVolume& volume, const FatTable& table, const PackedName& name, std::vector<std::string>& paths)
      : volume_(volume), table_(table), name_(name), paths_(paths),
        directoryClusters_(std::size_t{volume.layout().lastCluster()} + 1, false) {}

  DiskError search(std::uint32_t firstCluster, const std::string& path, std::size_t depth) {
    Directory directory;
    if (DiskError e = readDirectory(volume_, table_, firstCluster, path, directory)) return e;
    // In a sound tree no cluster belongs to two directories; so the search reads each
    // cluster once at most, and a directory that leads back to one above it is found.
    for (const std::uint32_t c : directory.clusters) {
      if (directoryClusters_[c]) {
        return diskError(errors::kBadDisk, directory.description() + " leads to cluster " + std::to_string(c) +
                                               ", which a directory met before holds");
      }
      directoryClusters_[c] = true;
    }
    // Set aside until the loop ends, so that this directory's own matches come before those from
    // deeper down.
    std::vector<const DirectoryEntry*> subdirectories;
    for (const DirectoryEntry* e : directory.live()) {
      if (e->isDirectory()) {
        // Dot entries point to the directory itself and its parent; following them would look like
        // a loop in the tree.
        if (!e->isDotEntry()) subdirectories.push_back(e);
      } else if (!e->isLabel() && sameName(e->name(), name_)) {
        paths_.push_back(pathIn(directory, e->name()));
      }
    }
    for (const DirectoryEntry* e : subdirectories) {
      const std::string subpath = pathIn(directory, e->name());
      // Passing 0 on would start again at the root, since that is how the search names it.
      if (e->firstCluster() == 0) {
        return diskError(errors::kBadDisk, "directory " + quoted(subpath) + " has no cluster of its own");
      }
      // The root has depth 0, so a directory at depth 32 is still searched and one at 33 is an
      // error. This also bounds the recursion.
      if (depth + 1 > kDeepestDirectory) {
        return diskError(errors::kBadDisk, "directory " + quoted(subpath) + " lies deeper than DOS reaches");
      }
      if (DiskError err = search(e->firstCluster(), subpath, depth + 1)) return err;
    }
    return {};
  }

 private:
  const FatVolume& volume_;
  const FatTable& table_;
  const PackedName& name_;
  std::vector<std::string>& paths_;
  std::vector<bool> directoryClusters_;
};

}  // namespace

DiskError findFilesNamed(const FatVolume& volume, const FatTable& table, const PackedName& name,
                         std::vector<std::string>& paths) {
  paths.clear();
  return TreeSearch(volume, table, name, paths).search(0, "", 0);
}

}  // namespace tarv::diskimage
