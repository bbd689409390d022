#pragma once
// A FAT directory's entries as they lie on the volume: FAT12's and FAT16's root directory
// in its fixed area, or a chain of clusters (a subdirectory, FAT32's root directory).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/dos_path.h"
#include "diskimage/fat/directory_entry.h"
#include "diskimage/fat/fat_table.h"
#include "diskimage/fat/fat_volume.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage::fat {

// The most entries a directory has; DOS goes no further.
inline constexpr std::size_t kMostDirectoryEntries = 65536;

struct Directory {
  std::uint32_t firstCluster = 0;  // 0: the root directory
  std::string path;                // "" for the root, else "GAME\DATA"
  std::vector<std::uint32_t> clusters;  // a chain's, in order
  std::vector<DirectoryEntry> entries;  // every slot, the free ones too

  // The entries DOS sees, up to the one that ends the directory.
  std::vector<const DirectoryEntry*> live() const;
  // The entry DOS finds for `name`: a file or a directory before a label of the same name.
  const DirectoryEntry* find(const PackedName& name) const;
  // How messages name it: "the root directory", "directory GAME\DATA".
  std::string description() const;
  // Whether it may grow by a cluster: it is a chain (not FAT12's or FAT16's root).
  bool isChain() const { return !clusters.empty(); }
};

// Reads the directory that starts at cluster `firstCluster` (0: the root directory) and
// is reached as `path`: no error, or errors::kBadDisk for a chain that does not hold together or a
// directory longer than DOS allows.
DiskError readDirectory(const FatVolume& volume, FatTable& table, std::uint32_t firstCluster, const std::string& path,
                        Directory& directory);

// The path of `name` in `directory`.
std::string pathIn(const Directory& directory, const PackedName& name);

}  // namespace tarv::diskimage::fat
