#include "diskimage/fat/directory_tree.h"

#include <string>
#include <vector>

namespace tarv::diskimage::fat {

namespace {

class TreeWalk {
 public:
  TreeWalk(OpenVolume& volume, const std::function<DiskError(const Directory&)>& visit)
      : volume_(volume), visit_(visit), directoryClusters_(std::size_t{volume.layout().lastCluster()} + 1, false) {}

  DiskError walk(std::uint32_t firstCluster, const std::string& path, std::size_t depth) {
    Directory directory;
    if (DiskError e = volume_.directory(firstCluster, path, directory)) return e;
    // In a sound tree no cluster belongs to two directories; so the walk reads each
    // cluster once at most, and a directory that leads back to one above it is found.
    for (const std::uint32_t c : directory.clusters) {
      if (directoryClusters_[c]) {
        return diskError(errors::kBadDisk, directory.description() + " leads to cluster " + std::to_string(c) +
                                               ", which a directory met before holds");
      }
      directoryClusters_[c] = true;
    }
    if (DiskError e = visit_(directory)) return e;
    for (const DirectoryEntry* e : directory.live()) {
      if (!e->isDirectory() || e->isDotEntry()) continue;
      const std::string subpath = pathIn(directory, e->name());
      if (e->firstCluster() == 0) {
        return diskError(errors::kBadDisk, "directory " + quoted(subpath) + " has no cluster of its own");
      }
      if (depth + 1 > kDeepestDirectory) {
        return diskError(errors::kBadDisk, "directory " + quoted(subpath) + " lies deeper than DOS reaches");
      }
      if (DiskError err = walk(e->firstCluster(), subpath, depth + 1)) return err;
    }
    return {};
  }

 private:
  OpenVolume& volume_;
  const std::function<DiskError(const Directory&)>& visit_;
  std::vector<bool> directoryClusters_;
};

}  // namespace

DiskError walkTree(OpenVolume& volume, const std::function<DiskError(const Directory&)>& visit) {
  return TreeWalk(volume, visit).walk(0, "", 0);
}

}  // namespace tarv::diskimage::fat
