/*
 * Recognises a disk image from its first bytes and its length, and presents its sectors as one
 * flat run. openContainer reads a single probe and tries the formats in a fixed order: archives to
 * refuse, the NHD signature, D88, the FDI/HDI header, and last the bare length of a raw floppy.
 * The FDI, HDI and NHD openers only decode header fields into a geometry; openBehindHeader then
 * checks it against the image and fills the container.
 */
#include "diskimage/container.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "diskimage/d88_container.h"
#include "diskimage/little_endian.h"
#include "diskimage/raw_floppy_sizes.h"

namespace tarv::diskimage {

namespace {

// The longest header read to recognise an image: D88's, with its track table.
constexpr std::size_t kProbeSize = 0x2B0;
// In bytes, despite the name: eight words of four bytes.
constexpr std::size_t kFdiHeaderWords = 32;
// The end of the last field read, the 16-bit sector size at 0x11C.
constexpr std::size_t kNhdHeaderFields = 0x11E;
// The explicit length keeps the closing NUL in the comparison: 14 characters and the NUL make 15.
constexpr std::string_view kNhdSignature{"T98HDDIMAGE.R0\0", 15};

// The signature is compared at byte `at`, which is 2 for LHA, whose first two bytes are not looked
// at. Views with explicit lengths let a signature contain a NUL, as xz's does.
struct Archive {
  std::string_view signature;
  std::size_t at;
  const char* name;
};

// What users find their images packed in.
constexpr Archive kArchives[] = {
    {{"PK\x03\x04", 4}, 0, "a zip archive"},
    {{"PK\x05\x06", 4}, 0, "a zip archive"},
    {{"\x1F\x8B", 2}, 0, "a gzip file"},
    {{"7z\xBC\xAF\x27\x1C", 6}, 0, "a 7-Zip archive"},
    {{"Rar!\x1A\x07", 6}, 0, "a RAR archive"},
    {{"-lh", 3}, 2, "an LHA archive"},
    {{"BZh", 3}, 0, "a bzip2 file"},
    {{"\xFD" "7zXZ\0", 6}, 0, "an xz file"},
};

// A probe too short to hold the signature is simply no match. The cast matters where char is
// signed: '\xFD' would otherwise compare as -3 against the byte 253.
bool startsWith(std::span<const std::uint8_t> probe, std::size_t at, std::string_view signature) {
  if (probe.size() < at + signature.size()) return false;
  return std::equal(signature.begin(), signature.end(), probe.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool knownSectorSize(std::uint32_t size) { return size == 256 || size == 512 || size == 1024 || size == 2048; }

// The first factor is widened so that the whole product is computed in 64 bits: 77 x 2 x 8 sectors
// of 1024 bytes make 1,261,568, but the largest geometry accepted passes 32 bits by far.
std::uint64_t dataBytes(const DiskGeometry& g) {
  return std::uint64_t{g.cylinders} * g.heads * g.sectorsPerTrack * g.sectorSize;
}

DiskError badHeader(std::string_view container, const std::string& what) {
  return diskError(errors::kBadDisk, std::string(container) + " image: " + what);
}

// Each factor within what a PC-9801 disk can have, so that their product cannot overflow.
DiskError checkGeometry(std::string_view container, const DiskGeometry& g) {
  if (!knownSectorSize(g.sectorSize)) {
    return badHeader(container, "sector size " + std::to_string(g.sectorSize) + " is none of 256, 512, 1024, 2048");
  }
  if (g.sectorsPerTrack < 1 || g.sectorsPerTrack > 255) {
    return badHeader(container, std::to_string(g.sectorsPerTrack) + " sectors per track (1 to 255 can be)");
  }
  if (g.heads < 1 || g.heads > 255) return badHeader(container, std::to_string(g.heads) + " heads (1 to 255 can be)");
  if (g.cylinders < 1 || g.cylinders > 65535) {
    return badHeader(container, std::to_string(g.cylinders) + " cylinders (1 to 65535 can be)");
  }
  return {};
}

// The sectors behind a header of `headerSize` bytes, `declaredData` bytes of them as the
// header says, the geometry's worth.
DiskError openBehindHeader(BlockDevice& device, ContainerKind kind, std::uint64_t headerSize,
                           std::uint64_t declaredData, const DiskGeometry& g, Container& container) {
  const std::string_view name = containerName(kind);
  // Must come first: it keeps the product below from wrapping and the later division by the sector
  // size from dividing by zero.
  if (DiskError e = checkGeometry(name, g)) return e;
  const std::uint64_t bytes = dataBytes(g);
  if (declaredData != bytes) {
    return badHeader(name, "the header says " + std::to_string(declaredData) + " bytes of data, its geometry (" +
                               std::to_string(g.cylinders) + " x " + std::to_string(g.heads) + " x " +
                               std::to_string(g.sectorsPerTrack) + " sectors of " + std::to_string(g.sectorSize) +
                               " bytes) makes " + std::to_string(bytes));
  }
  // The first half guarantees that the subtraction in the second cannot wrap below zero. An image
  // longer than header and data together is accepted.
  if (headerSize > device.size() || bytes > device.size() - headerSize) {
    return badHeader(name, "the header (" + std::to_string(headerSize) + " bytes) and the data (" +
                               std::to_string(bytes) + " bytes) are longer than the image's " +
                               std::to_string(device.size()) + " bytes");
  }
  // The container is filled only once every check has passed. With a 4096-byte header and
  // 1,261,568 bytes of data in 1024-byte sectors, the view starts at byte 4096 and has 1232
  // sectors.
  container.kind = kind;
  container.geometry = g;
  container.disk = DiskView::contiguous(device, headerSize, g.sectorSize, bytes / g.sectorSize);
  return {};
}

// FDI (floppy) and HDI (hard disk) share one header of eight words: 0, the disk type, the
// header size, the data size, the sector size, sectors per track, heads, cylinders.
bool looksLikeFdi(std::span<const std::uint8_t> probe, std::uint64_t size) {
  if (probe.size() < kFdiHeaderWords || get32(probe, 0) != 0) return false;
  const std::uint32_t headerSize = get32(probe, 8);
  // A zero first word is weak evidence, so the header size and sector size must be plausible as
  // well. An image that starts with 32 zero bytes fails here, its header size being 0, and can
  // still be taken as a raw floppy.
  return headerSize >= kFdiHeaderWords && headerSize <= size && knownSectorSize(get32(probe, 16));
}

DiskError openFdi(BlockDevice& device, std::span<const std::uint8_t> probe, Container& container) {
  // The header stores these fields in the opposite order to DiskGeometry, hence the falling
  // offsets.
  const DiskGeometry g{get32(probe, 28), get32(probe, 24), get32(probe, 20), get32(probe, 16)};
  // A floppy has two sides and some 80 cylinders at most; the name is only what messages
  // call the image, since the content decides whether a partition table is read.
  const ContainerKind kind = g.heads <= 2 && g.cylinders <= 85 ? ContainerKind::Fdi : ContainerKind::Hdi;
  return openBehindHeader(device, kind, get32(probe, 8), get32(probe, 12), g, container);
}

// NHD: a signature, a comment, then at 0x110 the header size, cylinders (32-bit), heads,
// sectors per track and sector size (16-bit).
DiskError openNhd(BlockDevice& device, std::span<const std::uint8_t> probe, Container& container) {
  // The probe is longer than these fields, so it can fall short only when the image itself does.
  if (probe.size() < kNhdHeaderFields) return badHeader("NHD", "the header is cut short");
  const DiskGeometry g{get32(probe, 0x114), get16(probe, 0x118), get16(probe, 0x11A), get16(probe, 0x11C)};
  const std::uint32_t headerSize = get32(probe, 0x110);
  // A smaller value would make the sectors begin inside the header's own fields.
  if (headerSize < kNhdHeaderFields) {
    return badHeader("NHD", "a header size of " + std::to_string(headerSize) + " bytes, shorter than its own fields");
  }
  // No data size is read from this header, so the geometry's product is passed and the comparison
  // with the declared size always holds. Absurd fields can wrap the product here, but
  // checkGeometry refuses them before it is used.
  return openBehindHeader(device, ContainerKind::Nhd, headerSize, dataBytes(g), g, container);
}

}  // namespace

std::string_view containerName(ContainerKind kind) {
  switch (kind) {
    case ContainerKind::RawFloppy:
      return "raw floppy";
    case ContainerKind::Fdi:
      return "FDI";
    case ContainerKind::Hdi:
      return "HDI";
    case ContainerKind::Nhd:
      return "NHD";
    case ContainerKind::D88:
      return "D88";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}

// Fdi counts too, because openFdi picks that name from the geometry alone: a hard disk image with
// 2 heads and 80 cylinders would be called FDI.
bool mayHoldPartitions(ContainerKind kind) {
  return kind == ContainerKind::Fdi || kind == ContainerKind::Hdi || kind == ContainerKind::Nhd;
}

DiskError openContainer(BlockDevice& device, Container& container) {
  // Clears what an earlier open may have left, so a refused image does not keep the previous
  // disk's view or write-protect flag.
  container = Container{};
  const std::uint64_t size = device.size();
  // An image shorter than kProbeSize gives a shorter probe, even an empty one, so the tests on it
  // check its length before they read a field.
  std::vector<std::uint8_t> probe(static_cast<std::size_t>(std::min<std::uint64_t>(size, kProbeSize)));
  if (DiskError e = device.read(0, probe)) return e;

  for (const Archive& a : kArchives) {
    if (startsWith(probe, a.at, a.signature)) {
      return diskError(errors::kBadDisk, std::string(a.name) + ", not a disk image: take the image out of it first");
    }
  }
  if (startsWith(probe, 0, kNhdSignature)) return openNhd(device, probe, container);
  // Several disks in one file end the search with an error of their own; only NotD88 lets the
  // weaker tests below run.
  switch (recogniseD88(device, probe)) {
    case D88Recognition::OneDisk:
      return openD88(device, probe, container);
    case D88Recognition::SeveralDisks:
      return diskError(errors::kBadDisk, "D88 image: the file holds several disks; this tool reads a file of one disk");
    case D88Recognition::NotD88:
      break;
  }
  // This header has no signature, so it is tried only after the formats tested above have been
  // ruled out.
  if (looksLikeFdi(probe, size)) return openFdi(device, probe, container);
  // A raw image has no header to check, which leaves its exact length as the only evidence and
  // puts this test last. Its sectors start at byte 0.
  if (const std::optional<DiskGeometry> g = rawFloppyGeometry(size)) {
    container.kind = ContainerKind::RawFloppy;
    container.geometry = *g;
    container.disk = DiskView::contiguous(device, 0, g->sectorSize, size / g->sectorSize);
    return {};
  }
  return diskError(errors::kBadDisk, "not a disk image this tool knows (raw floppy, FDI, HDI, NHD or D88): " +
                                         std::to_string(size) + " bytes with no header it recognises");
}

}  // namespace tarv::diskimage
