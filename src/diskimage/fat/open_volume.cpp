#include "diskimage/fat/open_volume.h"

namespace tarv::diskimage::fat {

DiskError OpenVolume::directory(std::uint32_t firstCluster, const std::string& path, Directory& into) {
  if (const auto known = directories_.find(firstCluster); known != directories_.end()) {
    into = known->second;
    into.path = path;
    return {};
  }
  if (DiskError e = readDirectory(volume_, table_, firstCluster, path, into)) return e;
  directories_.emplace(firstCluster, into);
  return {};
}

void OpenVolume::forget() {
  table_.forget();
  directories_.clear();
}

}  // namespace tarv::diskimage::fat
