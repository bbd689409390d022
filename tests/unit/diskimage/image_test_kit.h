#pragma once
// What the disk image tests share: a small volume with a key file in it, the image as a
// memory device, and how a DiskError shows in a failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "diskimage/disk_error.h"
#include "diskimage/disk_image.h"
#include "diskimage/memory_device.h"
#include "support/disk_containers.h"
#include "support/fat_builder.h"

namespace tarv::diskimage {

inline void PrintTo(const DiskError& e, std::ostream* out) { *out << "{error " << e.number << ": " << e.message << "}"; }

}  // namespace tarv::diskimage

namespace tarv::testing {

// A key file of 17 lines, as the tool writes one.
inline std::string keyFileBytes(int first) {
  std::string text = std::to_string(first) + ",64\r\n";
  for (int i = 1; i < 17; ++i) text += "0,0\r\n";
  return text;
}

inline const std::string kOldKeys = keyFileBytes(3);
inline const std::string kNewKeys = keyFileBytes(7);

// A FAT12 floppy-like volume of 512-byte sectors with GAME\PLV_KEY.DAT.
inline FatBuilder keyVolume(FatFormat format = {}) {
  FatBuilder volume(format);
  volume.directory("GAME").file("GAME\\PLV_KEY.DAT", kOldKeys).file("README.TXT", "read me\r\n");
  return volume;
}

// The geometry of a disk of `sectors` sectors of `sectorSize` bytes, as an FDI header
// can give it: two heads, eight sectors a track.
inline Geometry floppyOf(std::uint32_t sectors, std::uint32_t sectorSize) {
  return {sectors / 16, 2, 8, sectorSize};
}

inline diskimage::MemoryDevice deviceOf(const Bytes& bytes) { return diskimage::MemoryDevice(bytes); }

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace tarv::testing
