#pragma once
// Writing a file's content so that the file is always its old content or its new one,
// whatever fails and whenever the writing stops:
//
//   1. the new content goes to free clusters, and their chain into every FAT copy;
//      flushed. Until the next step nothing on the volume leads to them.
//   2. the file's directory entry gets the new first cluster, size and time in one write
//      of its 32 bytes, which lie in one sector: the one switch. Flushed.
//   3. the old clusters are freed in every FAT copy; flushed.
//
// Stopped after 1 the old file is whole, and the new clusters are lost clusters that
// chkdsk finds; stopped after 2 the new file is whole, and the old clusters are those.
// Nothing but the new clusters, the FAT sectors whose entries change, the entry's own
// bytes and, on FAT32, the FSInfo sector's count of free clusters is written. Before
// anything is, every chain on the volume is checked to have its clusters to itself
// (cluster_owners.h).

#include <string>
#include <string_view>

#include "diskimage/disk_error.h"
#include "diskimage/dos_timestamp.h"
#include "diskimage/fat/directory_entry.h"
#include "diskimage/fat/fat_directory.h"
#include "diskimage/fat/open_volume.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage::fat {

// Gives the file of `entry`, reached as `path`, the content `bytes`, written at `written`.
// Refused before anything is written: errors::kAccessRefused for a read-only file, errors::kDiskFull when
// the free clusters do not hold the new content, errors::kBadDisk for a file, FAT or volume
// that does not hold together. A failure after the switch (the flush of the entry, the
// freeing of the old clusters) is marked contentInPlace: the file holds its new content.
DiskError replaceFileContent(OpenVolume& volume, const DirectoryEntry& entry, const std::string& path,
                             std::string_view bytes, DosTimestamp written);

// Makes the file `name` with the content `bytes` in `parent`, where no entry has that
// name: the content as in step 1, then the new entry as the switch. A directory that is a
// chain of clusters and has no free entry first gets one cluster more, as DOS gives it:
// zeroed, then chained in every FAT copy, each flushed, before the entry in it is written.
// Refused before anything is written: errors::kTooManyFiles when `parent` has no free entry and
// cannot grow (FAT12's and FAT16's root directory; 65536 entries), errors::kDiskFull as above.
DiskError createFileEntry(OpenVolume& volume, const Directory& parent, const PackedName& name, std::string_view bytes,
                          DosTimestamp written);

}  // namespace tarv::diskimage::fat
