/*
 * Recognises a D88 image by the disk size in its header and turns the sectors scattered through it
 * into a flat list of data offsets. recogniseD88 looks at sizes alone; openD88 then reads the
 * track table and hands each track, in table order, to one SectorMapper. The mapper remembers the
 * first track's sector count and the first sector's size and holds all later ones to them. The
 * container is filled in only after every track has been mapped and none overlap, so a refused
 * image leaves it as it was.
 */
#include "diskimage/d88_container.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "diskimage/little_endian.h"

namespace tarv::diskimage {

namespace {

constexpr std::size_t kTableStart = 0x20;
// 164 entries of 4 bytes from 0x20 on: 32 + 656 = 688 = 0x2B0.
constexpr std::size_t kHeaderSize = 0x2B0;  // with the table's 164 tracks
constexpr std::size_t kSectorHeaderSize = 16;
// Bounds the headers recogniseD88 reads when a file of another kind happens to look like a chain
// of disks.
constexpr std::size_t kMostDisks = 64;  // in one file, before it is taken for something else
constexpr std::uint8_t kLargestSizeCode = 4;  // N = 4: 2048 bytes

DiskError bad(const std::string& what) { return diskError(errors::kBadDisk, "D88 image: " + what); }

std::string trackName(std::size_t track) { return "track " + std::to_string(track); }

// The heads of a disk of D88 media type `media`: 0x00 2D, 0x10 2DD, 0x20 2HD; 0x30 1D and
// 0x40 1DD have one side.
int headsOfMedia(std::uint8_t media) {
  switch (media) {
    case 0x00:
    case 0x10:
    case 0x20:
      return 2;
    case 0x30:
    case 0x40:
      return 1;
    // 0 marks an unknown type, which openD88 refuses before the number is used as a divisor.
    default:
      return 0;
  }
}

// The stretch of the image that a track takes up, kept for the overlap check. `index` is its place
// in the table, which the sort by `start` would otherwise lose.
struct Track {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // past its last sector's data
  std::size_t index = 0;
};

// The sectors of the disk as their IDs place them, checked as they are read.
class SectorMapper {
 public:
  SectorMapper(BlockDevice& device, std::uint64_t diskSize, int heads)
      : device_(device), diskSize_(diskSize), heads_(heads) {}

  DiskError mapTrack(std::size_t index, std::uint64_t start, Track& track);

  std::uint32_t sectorSize() const { return sectorSize_; }
  std::uint32_t sectorsPerTrack() const { return sectorsPerTrack_; }
  // Moves the list out, so it is to be called once, after the last mapTrack.
  std::vector<std::uint64_t> takeStarts() { return std::move(starts_); }

 private:
  DiskError checkSector(std::size_t track, std::size_t nth, const std::array<std::uint8_t, kSectorHeaderSize>& h,
                        std::uint32_t count);

  BlockDevice& device_;
  std::uint64_t diskSize_;
  int heads_;
  // 0 until the first sector has passed its size check.
  std::uint32_t sectorSize_ = 0;       // the first sector's, which every sector must have
  std::uint32_t sectorsPerTrack_ = 0;  // the first track's
  // Where each sector's data begin in the image, by flat sector number.
  std::vector<std::uint64_t> starts_;
};

// Holds one sector header against its place in the table and against the sectors before it. Table
// entries alternate between the heads: with two heads, track 5 must carry cylinder 2 (5 / 2) and
// head 1 (5 % 2); with one head, cylinder 5 and head 0.
DiskError SectorMapper::checkSector(std::size_t track, std::size_t nth,
                                    const std::array<std::uint8_t, kSectorHeaderSize>& h, std::uint32_t count) {
  const std::string where = trackName(track) + ", its sector " + std::to_string(nth + 1) + " in the image";
  const std::uint8_t c = h[0], hd = h[1], r = h[2], n = h[3];
  if (c != track / static_cast<std::size_t>(heads_) || hd != track % static_cast<std::size_t>(heads_)) {
    return bad(where + ": its ID says cylinder " + std::to_string(c) + ", head " + std::to_string(hd) +
               ", on the track of cylinder " + std::to_string(track / static_cast<std::size_t>(heads_)) +
               ", head " + std::to_string(track % static_cast<std::size_t>(heads_)));
  }
  if (get16(h, 4) != count) {
    return bad(where + ": says its track holds " + std::to_string(get16(h, 4)) + " sectors, the track's first says " +
               std::to_string(count));
  }
  if (r < 1 || r > count) {
    return bad(where + ": sector ID " + std::to_string(r) + " outside 1 to " + std::to_string(count));
  }
  // The code is limited first, so the shift stays small. N = 2 must come with 128 << 2 = 512 bytes
  // of data.
  if (n > kLargestSizeCode || get16(h, 14) != (128u << n)) {
    return bad(where + ": size code N=" + std::to_string(n) + " and " + std::to_string(get16(h, 14)) +
               " bytes of data do not agree");
  }
  if (sectorSize_ == 0) sectorSize_ = 128u << n;
  if ((128u << n) != sectorSize_) {
    return bad(where + ": " + std::to_string(128u << n) + " bytes, the disk's sectors " + std::to_string(sectorSize_));
  }
  // The flat disk keeps only offsets, so a mark or a read error would be lost there; such sectors
  // are refused instead.
  if (h[7] != 0) return bad(where + ": sector ID " + std::to_string(r) + " carries a deleted-data mark");
  if (h[8] != 0) {
    return bad(where + ": sector ID " + std::to_string(r) + " was recorded with a read error (status " + hex(h[8]) +
               ")");
  }
  return {};
}

// Walks a track's sectors one after another, each header giving the way to the next. Must be
// called for tracks 0, 1, 2 and so on without a gap, since `starts_` grows by one track per call
// and is indexed by `index`.
DiskError SectorMapper::mapTrack(std::size_t index, std::uint64_t start, Track& track) {
  track = Track{start, start, index};
  std::uint32_t count = 0;
  std::vector<bool> seen;
  std::uint64_t at = start;
  // The count is known only from the first header, so the first pass runs regardless of it.
  for (std::size_t nth = 0; nth == 0 || nth < count; ++nth) {
    // The first test keeps the unsigned subtraction in the second from wrapping around.
    if (at > diskSize_ || diskSize_ - at < kSectorHeaderSize) {
      return bad(trackName(index) + ": sector " + std::to_string(nth + 1) + " lies past the disk's end");
    }
    std::array<std::uint8_t, kSectorHeaderSize> h{};
    if (DiskError e = device_.read(at, h)) return e;
    if (nth == 0) {
      count = get16(h, 4);
      if (count == 0) return bad(trackName(index) + " holds no sectors");
      if (sectorsPerTrack_ == 0) sectorsPerTrack_ = count;
      if (count != sectorsPerTrack_) {
        return bad(trackName(index) + " holds " + std::to_string(count) + " sectors, track 0 holds " +
                   std::to_string(sectorsPerTrack_));
      }
      seen.assign(count, false);
      starts_.resize(starts_.size() + count);
    }
    if (DiskError e = checkSector(index, nth, h, count)) return e;
    const std::uint8_t r = h[2];
    // checkSector has limited `r` to 1 to count, so the index fits. As count sectors with count
    // different IDs are read, no ID can be missing and no slot of `starts_` stays unset.
    if (seen[r - 1u]) return bad(trackName(index) + ": sector ID " + std::to_string(r) + " appears twice");
    seen[r - 1u] = true;
    const std::uint64_t data = at + kSectorHeaderSize;
    if (diskSize_ - data < sectorSize_) {
      return bad(trackName(index) + ": the data of sector ID " + std::to_string(r) + " run past the disk's end");
    }
    // Placed by ID, not by order in the image: on track 3 with 8 sectors per track, ID 5 goes to
    // slot 3 * 8 + 4 = 28.
    starts_[index * sectorsPerTrack_ + (r - 1u)] = data;
    at = data + sectorSize_;
  }
  track.end = at;
  return {};
}

// The table ends at its 164th entry, or where the first track's data begin, if sooner.
DiskError readTrackTable(std::span<const std::uint8_t> probe, std::vector<std::uint32_t>& offsets) {
  // Shrinks to the lowest track offset met so far, as tracks need not lie in table order. A lowest
  // offset of 0x2A0 leaves (672 - 32) / 4 = 160 entries.
  std::size_t tableEnd = kHeaderSize;
  for (std::size_t at = kTableStart; at + 4 <= tableEnd; at += 4) {
    if (at + 4 > probe.size()) return bad("the track table is cut short by the image's end");
    const std::uint32_t offset = get32(probe, at);
    // Catches an offset that points into the header, the entries already read or this entry
    // itself.
    if (offset != 0 && offset < at + 4) {
      return bad(trackName(offsets.size()) + " begins at byte " + std::to_string(offset) + ", inside the track table");
    }
    if (offset != 0) tableEnd = std::min<std::size_t>(tableEnd, offset);
    offsets.push_back(offset);
  }
  while (!offsets.empty() && offsets.back() == 0) offsets.pop_back();
  if (offsets.empty()) return bad("the track table lists no track");
  // Unused entries at the end were dropped above; a gap before the last track would leave a hole
  // in the flat disk.
  for (std::size_t t = 0; t < offsets.size(); ++t) {
    if (offsets[t] == 0) return bad(trackName(t) + " is missing, but tracks follow it");
  }
  return {};
}

}  // namespace

D88Recognition recogniseD88(BlockDevice& device, std::span<const std::uint8_t> probe) {
  const std::uint64_t size = device.size();
  // Enough for the size field at 0x1C and the first table entry.
  if (probe.size() < kTableStart + 4) return D88Recognition::NotD88;
  std::uint64_t diskSize = get32(probe, 0x1C);
  if (diskSize == size) return D88Recognition::OneDisk;
  if (diskSize < kTableStart + 4 || diskSize > size) return D88Recognition::NotD88;
  // Several disks: each header's size leads to the next header, and the last to the end.
  std::uint64_t at = diskSize;
  for (std::size_t disks = 1; disks < kMostDisks; ++disks) {
    if (at == size) return D88Recognition::SeveralDisks;
    std::array<std::uint8_t, 4> field{};
    // `at` never passes `size`, so the subtraction cannot wrap. A failed read counts as no D88
    // here and is not reported.
    if (size - at < kTableStart || device.read(at + 0x1C, field)) return D88Recognition::NotD88;
    diskSize = get32(field, 0);
    if (diskSize < kTableStart + 4 || diskSize > size - at) return D88Recognition::NotD88;
    at += diskSize;
  }
  return D88Recognition::NotD88;
}

// Expects what recogniseD88 calls OneDisk: a probe that reaches past the media byte, and a disk as
// long as the whole device, whose size serves as the limit below.
DiskError openD88(BlockDevice& device, std::span<const std::uint8_t> probe, Container& container) {
  const std::uint8_t media = probe[0x1B];
  const int heads = headsOfMedia(media);
  if (heads == 0) return bad("media type " + hex(media) + " is none of 2D, 2DD, 2HD, 1D, 1DD");
  std::vector<std::uint32_t> offsets;
  if (DiskError e = readTrackTable(probe, offsets)) return e;

  const std::uint64_t diskSize = device.size();
  SectorMapper mapper(device, diskSize, heads);
  std::vector<Track> tracks(offsets.size());
  for (std::size_t t = 0; t < offsets.size(); ++t) {
    if (DiskError e = mapper.mapTrack(t, offsets[t], tracks[t])) return e;
  }
  // A byte of two tracks would be written as both.
  std::sort(tracks.begin(), tracks.end(), [](const Track& a, const Track& b) { return a.start < b.start; });
  // In order of start, comparing neighbours is enough: if two tracks overlap anywhere, some
  // neighbouring pair does too.
  for (std::size_t i = 1; i < tracks.size(); ++i) {
    if (tracks[i].start < tracks[i - 1].end) {
      return bad("tracks " + std::to_string(tracks[i - 1].index) + " and " + std::to_string(tracks[i].index) +
                 " overlap in the image");
    }
  }
  container.kind = ContainerKind::D88;
  // Cylinders are rounded up, so a last cylinder with only one side counts: 153 tracks on 2 heads
  // give (153 + 1) / 2 = 77.
  container.geometry = {static_cast<std::uint32_t>((offsets.size() + static_cast<std::size_t>(heads) - 1) /
                                                   static_cast<std::size_t>(heads)),
                        static_cast<std::uint32_t>(heads), mapper.sectorsPerTrack(), mapper.sectorSize()};
  container.disk = DiskView::mapped(device, mapper.sectorSize(), mapper.takeStarts());
  container.writeProtected = probe[0x1A] != 0;
  return {};
}

}  // namespace tarv::diskimage
