// Writes the disk image fuzzer's seeds into the folder its argument names: small FAT
// volumes with a key file, in each kind of container, and a FAT32 one.
#include <cstdio>
#include <fstream>
#include <string>

#include "support/disk_containers.h"
#include "support/fat_builder.h"

namespace {

using namespace tarv::testing;

const std::string kKeys = "3,64\r\n0,0\r\n0,0\r\n";

void save(const std::string& folder, const std::string& name, const Bytes& bytes) {
  // Binary mode keeps every byte as built, and an earlier run's seed of the same name is replaced.
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes volume(std::uint32_t sectors, std::uint32_t sectorSize, bool fat32 = false) {
  FatFormat format;
  format.totalSectors = sectors;
  format.sectorSize = sectorSize;
  format.rootEntries = 16;
  format.fat32 = fat32;
  format.reservedSectors = fat32 ? 4 : 1;
  FatBuilder v(format);
  v.label("TARV").directory("GAME").file("GAME\\PLV_KEY.DAT", kKeys).file("PLV_KEY.DAT", std::string(1100, 'x'));
  return v.bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: disk_image_seed_writer FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const Geometry floppy{4, 2, 8, 512};
  save(folder, "fdi_floppy", withFdiHeader(volume(64, 512), floppy, 0x90, 32));
  save(folder, "d88_floppy", asD88(volume(64, 512), floppy, {5}).bytes);
  save(folder, "d88_1024", asD88(volume(32, 1024), {2, 2, 8, 1024}, {9}).bytes);
  const Geometry hard{6, 2, 8, 512};  // 8 KB a cylinder
  save(folder, "nhd_partitions",
       withNhdHeader(pc98HardDisk(hard, {{1, 3, "MS-DOS", volume(48, 512)}, {4, 5, "GAME", volume(16, 1024)}}), hard));
  save(folder, "hdi_whole", withFdiHeader(volume(64, 512), {2, 4, 8, 512}, 0, 64));
  save(folder, "hdi_fat32", withFdiHeader(volume(96, 512, true), {3, 4, 8, 512}, 0, 64));
  return 0;
}
