#pragma once
// The raw floppy images, known by their length alone: the sectors, nothing else.

#include <cstdint>
#include <optional>

#include "diskimage/container.h"

namespace tarv::diskimage {

// The geometry of a raw image of `size` bytes, if it is one of a floppy: 2HD (77 x 2 x 8
// sectors of 1024 bytes), 1.44 MB, 1.2 MB (2HC), 720 KB and 640 KB (2DD).
std::optional<DiskGeometry> rawFloppyGeometry(std::uint64_t size);

}  // namespace tarv::diskimage
