// The key file inside a disk image file: found by its path or as the one PLV_KEY.DAT,
// loaded and saved through the same steps as a file in a directory, and refused, with the
// image as it was, where the image may not be written or another process holds it.

#include <gtest/gtest.h>
#include <signal.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diskimage/disk_image.h"
#include "diskimage/memory_device.h"
#include "keyfile/key_file_layout.h"
#include "keystore/directory_store.h"
#include "keystore/image_store.h"
#include "keystore/load_and_save.h"
#include "support/disk_containers.h"
#include "support/fat_builder.h"
#include "support/file_holder.h"
#include "support/scratch_directory.h"
#include "support/written_timestamp.h"

namespace tarv::keystore {
namespace {

using keyfile::KeyFileContents;
using keyfile::keyFileText;
using testing::Bytes;
using testing::FatBuilder;
using testing::FatFormat;
using testing::kWritten;
using testing::ScratchDirectory;

// A key file of 17 lines whose first binding is `group`,64.
std::string keyFileOf(int group) {
  KeyFileContents c;
  c.player1[0] = {static_cast<float>(group), 64.0f};
  return keyFileText(c);
}
const std::string kOld = keyFileOf(3);

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A 2HD floppy's volume: 1232 sectors of 1024 bytes, GAME\PLV_KEY.DAT and a README.
FatBuilder floppyVolume() {
  FatFormat format;
  format.sectorSize = 1024;
  format.totalSectors = 1232;
  format.rootEntries = 192;
  format.media = 0xFE;
  FatBuilder volume(format);
  volume.directory("GAME").file("GAME\\PLV_KEY.DAT", kOld).file("README.TXT", "read me\r\n");
  return volume;
}

// A hard disk's partition of 1024-byte logical sectors on the disk's 512-byte ones.
constexpr testing::Geometry kHardDisk{40, 8, 17, 512};
Bytes hardDiskOf(const FatBuilder& volume) {
  return testing::pc98HardDisk(kHardDisk, {{1, 19, "MS-DOS 6.20", volume.bytes()}});
}
FatBuilder partitionVolume() {
  FatFormat format;
  format.sectorSize = 1024;
  format.totalSectors = 600;
  format.media = 0xF8;
  FatBuilder volume(format);
  volume.directory("GAME").file("GAME\\PLV_KEY.DAT", kOld);
  return volume;
}

// A small volume of 512-byte sectors in an FDI image, as a floppy of its size.
Bytes fdiOf(const FatBuilder& volume) {
  const auto sectors = static_cast<std::uint32_t>(volume.bytes().size() / 512);
  return testing::withFdiHeader(volume.bytes(), {sectors / 16, 2, 8, 512});
}

// The content of `path` in the image file, read by the library on its own.
std::string fileIn(const std::string& image, const std::string& path) {
  diskimage::MemoryDevice device(bytesOf(ScratchDirectory::readBytes(image)));
  diskimage::DiskImage disk;
  if (const diskimage::DiskError e = disk.open(device)) return "(no disk: " + e.message + ")";
  std::string bytes;
  if (const diskimage::DiskError e = disk.readFile(path, bytes)) return "(no file: " + e.message + ")";
  return bytes;
}

ImageKeyStore::Options forSaving() { return {true, [] { return kWritten; }}; }

class ImageStore : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const Bytes& bytes) { return dir.write(name, textOf(bytes)); }

  ScratchDirectory dir;
};

// Each container the emulators keep a disk in: the key file is loaded from the image and
// the save puts the new content there, with the time of writing, and leaves the header
// byte for byte.
TEST_F(ImageStore, LoadsAndSavesTheKeyFileInEachContainer) {
  const FatBuilder floppy = floppyVolume();
  const testing::D88Image d88 = testing::asD88(floppy.bytes(), testing::k2hd);
  struct Case {
    std::string file;
    Bytes image;
    std::size_t header;
    std::string name;  // the store's, without a path given
  } const cases[] = {
      {"disk.hdm", floppy.bytes(), 0, "disk.hdm: GAME\\PLV_KEY.DAT"},
      {"disk.fdi", testing::withFdiHeader(floppy.bytes(), testing::k2hd), 4096, "disk.fdi: GAME\\PLV_KEY.DAT"},
      {"disk.d88", d88.bytes, 0x2B0, "disk.d88: GAME\\PLV_KEY.DAT"},
      {"disk.hdi", testing::withFdiHeader(hardDiskOf(partitionVolume()), kHardDisk, 0), 4096,
       "disk.hdi: GAME\\PLV_KEY.DAT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string image = write(k.file, k.image);
    ImageKeyStore store(image, std::nullopt, forSaving());
    KeyFileContents c;
    ASSERT_FALSE(readKeyFile(store, c)) << failureSentence(readKeyFile(store, c));
    EXPECT_EQ(c.player1[0].group, 3.0f);
    EXPECT_EQ(store.name(), dir / k.name);
    c.player2[2] = {7.0f, 2.0f};
    const StoreError saved = saveKeyFile(store, c);
    ASSERT_FALSE(saved) << failureSentence(saved);
    EXPECT_EQ(fileIn(image, "GAME\\PLV_KEY.DAT"), keyFileText(c));
    const std::string after = dir.read(k.file);
    EXPECT_EQ(after.substr(0, k.header), textOf(k.image).substr(0, k.header)) << "the header is as it was";
    EXPECT_EQ(after.size(), k.image.size()) << "an image never grows";
  }
  // The directory entry holds the clock's time (a raw floppy: the volume is the image).
  const std::string after = dir.read("disk.hdm");
  const std::uint64_t entry = floppy.entryOffset("GAME\\PLV_KEY.DAT");
  const auto word = [&](std::uint64_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(after[at]) | static_cast<std::uint8_t>(after[at + 1]) << 8);
  };
  EXPECT_EQ(word(entry + 22), kWritten.time);
  EXPECT_EQ(word(entry + 24), kWritten.date);
}

TEST_F(ImageStore, APathIsTakenWithEitherSeparatorInAnyCaseAndNamedAsGiven) {
  FatBuilder volume = floppyVolume();
  volume.directory("OLD").file("OLD\\PLV_KEY.DAT", keyFileOf(9));
  const std::string image = write("disk.hdm", volume.bytes());
  for (const char* path : {"old/plv_key.dat", "OLD\\PLV_KEY.DAT", "\\Old\\Plv_Key.Dat", "1:old/plv_key.dat"}) {
    SCOPED_TRACE(path);
    ImageKeyStore store(image, path);
    KeyFileContents c;
    ASSERT_FALSE(readKeyFile(store, c));
    EXPECT_EQ(c.player1[0].group, 9.0f);
    EXPECT_EQ(store.name(), image + ": " + path);
  }
}

// Without a path: the one PLV_KEY.DAT of the whole image, on any partition; none, or
// several, name what was found and ask for the path, and nothing is read.
TEST_F(ImageStore, WithoutAPathTheOneKeyFileOfTheImageIsTaken) {
  FatBuilder second = partitionVolume();
  second.directory("OLD").file("OLD\\plv_key.dat", keyFileOf(9));
  FatBuilder none(FatFormat{});
  none.file("README.TXT", "x");
  FatBuilder elsewhere(FatFormat{});
  elsewhere.directory("SAVE").file("SAVE\\PLV_KEY.DAT", keyFileOf(5));
  const auto twoPartitions = [](const FatBuilder& a, const FatBuilder& b) {
    return testing::withNhdHeader(
        testing::pc98HardDisk(kHardDisk, {{1, 19, "A", a.bytes()}, {20, 39, "B", b.bytes()}}), kHardDisk);
  };
  struct Case {
    Bytes image;
    int error;
    std::string detail;  // or the path found
    const char* why;
  } const cases[] = {
      {fdiOf(none), 53, "the image holds no file named PLV_KEY.DAT in any directory: name the key file with --path",
       "none"},
      {twoPartitions(none, elsewhere), 0, "2:SAVE\\PLV_KEY.DAT", "one, on the second partition"},
      {twoPartitions(partitionVolume(), second), 75,
       "the image holds several files named PLV_KEY.DAT (1:GAME\\PLV_KEY.DAT, 2:GAME\\PLV_KEY.DAT, "
       "2:OLD\\plv_key.dat): name the key file with --path",
       "several, of any case"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    const std::string image = write("disk.img", k.image);
    ImageKeyStore store(image, std::nullopt);
    KeyFileContents c;
    const StoreError failure = readKeyFile(store, c);
    EXPECT_EQ(failure.number, k.error);
    EXPECT_EQ(failure.keyFileNotChosen, k.error != 0) << "the user has to name the key file";
    if (k.error == 0) {
      EXPECT_EQ(store.name(), image + ": " + k.detail);
      EXPECT_EQ(c.player1[0].group, 5.0f);
    } else {
      EXPECT_EQ(failureSentence(failure), k.detail);
      EXPECT_EQ(store.name(), image) << "no key file to name";
      EXPECT_EQ(keyFileText(c), keyFileText(KeyFileContents{})) << "nothing read";
    }
  }
}

// What is no image to use, and what may not be written, is refused with the image's own
// numbers, and the image stays byte for byte as it was.
TEST_F(ImageStore, RefusalsLeaveTheImageAsItWas) {
  const Bytes floppy = floppyVolume().bytes();
  const std::string zip = "PK\x03\x04" + std::string(2000, '\0');
  FatFormat tiny;
  tiny.totalSectors = 48;
  FatBuilder full(tiny);  // every cluster taken
  full.file("PLV_KEY.DAT", kOld).file("FILL.BIN", std::string((full.clusterCount() - 1) * 512, 'f'));
  struct Case {
    std::string file;
    std::string bytes;
    mode_t mode;
    bool readable;
    int error;
    std::string said;
    const char* why;
  } const cases[] = {
      {"archive.zip", zip, 0644, false, 72, "zip", "a zip archive"},
      {"unknown.img", std::string(5000, 'x'), 0644, false, 72, "", "no container tarv knows"},
      {"readonly.hdm", textOf(floppy), 0444, true, 75, "Permission denied", "no write bit: read, never written"},
      {"protected.d88", textOf(testing::asD88(floppyVolume().bytes(), testing::k2hd, {1, true}).bytes), 0644, true, 70,
       "write-protected", "the D88 image's own flag"},
      {"full.fdi", textOf(fdiOf(full)), 0644, true, 61, "", "no free cluster for the new content"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    const std::string image = dir.write(k.file, k.bytes);
    ASSERT_EQ(::chmod(image.c_str(), k.mode), 0);
    ImageKeyStore store(image, std::nullopt, forSaving());
    KeyFileContents c;
    const StoreError read = readKeyFile(store, c);
    EXPECT_EQ(read.number, k.readable ? 0 : k.error) << failureSentence(read);
    const StoreError saved = saveKeyFile(store, c);
    EXPECT_EQ(saved.number, k.error) << failureSentence(saved);
    EXPECT_NE(failureSentence(saved).find(k.said), std::string::npos) << failureSentence(saved);
    ::chmod(image.c_str(), 0644);
    EXPECT_EQ(dir.read(k.file), k.bytes) << "the image is as it was";
  }
}

// An emulator with the disk in its drive writes its own copy of the sectors back: while
// another process holds the image, it is not read for a save and never written, and the
// message names the process. A read alone (plvkey show, check) may read it.
TEST_F(ImageStore, AnImageAnotherProcessHoldsIsNeitherReadForASaveNorWritten) {
  const std::string image = write("disk.hdm", floppyVolume().bytes());
  const std::string before = dir.read("disk.hdm");
  testing::Holder emulator(image, "np21kai");
  const std::string said = "the image is open in another process, np21kai (pid " + std::to_string(emulator.pid()) +
                           "): close it, or eject the disk, first";
  KeyFileContents c;
  ImageKeyStore reader(image, std::nullopt);
  EXPECT_FALSE(readKeyFile(reader, c)) << "read only";
  EXPECT_EQ(c.player1[0].group, 3.0f);

  ImageKeyStore forSave(image, std::nullopt, forSaving());
  const StoreError read = readKeyFile(forSave, c);
  EXPECT_EQ(read.number, 70);
  EXPECT_EQ(failureSentence(read), said);
  // A store that read before the emulator took the disk still checks before it writes.
  EXPECT_EQ(saveKeyFile(reader, c).number, 70);
  const Creation made = ImageKeyStore(image, "GAME\\NEW.DAT").create(kOld);
  EXPECT_EQ(made.result, Creation::Result::kFailed);
  EXPECT_EQ(made.error.number, 70);
  EXPECT_EQ(dir.read("disk.hdm"), before);

  emulator.closeIt();
  EXPECT_FALSE(saveKeyFile(reader, c)) << "ejected: the save goes ahead";
}

TEST_F(ImageStore, CreatesAMissingKeyFileInAnExistingDirectoryOnly) {
  FatBuilder volume = floppyVolume();
  volume.directory("NEW");
  const std::string image = write("disk.hdm", volume.bytes());
  const std::string text = keyFileOf(4);
  struct Case {
    std::optional<std::string> path;
    Creation::Result result;
    int error;
    const char* why;
  } const cases[] = {
      {"new/plv_key.dat", Creation::Result::kCreated, 0, "a new file in an existing directory"},
      {"new/plv_key.dat", Creation::Result::kExists, 0, "made once: left alone the next time"},
      {"game\\plv_key.dat", Creation::Result::kExists, 0, "the key file there already"},
      {std::nullopt, Creation::Result::kFailed, 75, "without a path: two key files now, which one"},
      {"none/plv_key.dat", Creation::Result::kFailed, 76, "no such directory"},
      {"game", Creation::Result::kFailed, 75, "a directory"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ImageKeyStore store(image, k.path, forSaving());
    const Creation made = store.create(text);
    EXPECT_EQ(made.result, k.result) << failureSentence(made.error);
    EXPECT_EQ(made.error.number, k.error) << failureSentence(made.error);
    if (k.result == Creation::Result::kExists) {
      EXPECT_EQ(made.existing, std::vector<std::string>{store.name()});
    }
  }
  EXPECT_EQ(fileIn(image, "NEW\\PLV_KEY.DAT"), text);
  EXPECT_EQ(fileIn(image, "GAME\\PLV_KEY.DAT"), kOld);
}

// A key file gone from the image between the load and the save is made again by the
// save, at the path the load found.
TEST_F(ImageStore, TheSaveMakesTheKeyFileTheLoadFoundWhereItWasGone) {
  const std::string image = write("disk.hdm", floppyVolume().bytes());
  ImageKeyStore store(image, std::nullopt, forSaving());
  KeyFileContents c;
  ASSERT_FALSE(readKeyFile(store, c));
  FatFormat format;
  format.sectorSize = 1024;
  format.totalSectors = 1232;
  format.rootEntries = 192;
  format.media = 0xFE;
  FatBuilder empty(format);
  empty.directory("GAME");
  write("disk.hdm", empty.bytes());
  c.spacer = 8.0f;
  ASSERT_FALSE(saveKeyFile(store, c));
  EXPECT_EQ(fileIn(image, "GAME\\PLV_KEY.DAT"), keyFileText(c));
}

// An image larger than the file size limit: the save's writes past the limit fail as a
// full disk does (61), instead of SIGXFSZ ending the process, and the key file is the old
// one.
TEST_F(ImageStore, AWritePastTheFileSizeLimitIsAFullDiskNotTheEnd) {
  const FatBuilder volume = floppyVolume();
  const std::string image = write("disk.hdm", volume.bytes());
  // The FATs and the key file's entry lie within the limit, every free cluster beyond it.
  const auto limit = static_cast<rlim_t>(volume.entryOffset("GAME\\PLV_KEY.DAT") + 32);
  const int result = testing::inChild([&] {
    ::signal(SIGXFSZ, SIG_DFL);
    ImageKeyStore store(image, std::nullopt, forSaving());
    KeyFileContents c;
    if (readKeyFile(store, c)) return 100;
    const rlimit small{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 101;
    c.spacer = 8.0f;
    return saveKeyFile(store, c).number;
  });
  EXPECT_EQ(result, 61) << "a write past the limit is a full disk";
  EXPECT_EQ(fileIn(image, "GAME\\PLV_KEY.DAT"), kOld);
}

// The fatal error report locates a failure at its operation: each of the image's is one of
// its own, the same every time, and none is one of the directory store's.
TEST_F(ImageStore, EachFailingOperationIsOneOfItsOwn) {
  const Bytes floppy = floppyVolume().bytes();
  FatBuilder none(FatFormat{});
  none.file("README.TXT", "x");
  const std::string zip = "PK\x03\x04" + std::string(2000, '\0');
  const std::string good = write("good.hdm", floppy);
  struct Case {
    const char* operation;
    std::function<StoreError()> fail;
  };
  const auto load = [](const std::string& image, std::optional<std::string> path = std::nullopt) {
    ImageKeyStore store(image, std::move(path), forSaving());
    KeyFileContents c;
    return loadKeyFile(store, c);
  };
  const auto save = [](const std::string& image, std::optional<std::string> path = std::nullopt) {
    ImageKeyStore store(image, std::move(path), forSaving());
    return saveKeyFile(store, KeyFileContents{});
  };
  const Case cases[] = {
      {"the load's open of the image", [&] { return load(dir / "missing.hdm"); }},
      {"the save's open of the image", [&] {
         ::chmod(good.c_str(), 0444);
         const StoreError f = save(good);
         ::chmod(good.c_str(), 0644);
         return f;
       }},
      {"the load's recognition", [&] { return load(dir.write("a.zip", zip)); }},
      {"the save's recognition", [&] { return save(dir.write("b.zip", zip)); }},
      {"the load's search", [&] { return load(write("none.fdi", fdiOf(none))); }},
      {"the save's search", [&] { return save(write("none2.fdi", fdiOf(none))); }},
      {"the load's read", [&] { return load(good, "GAME\\NONE.DAT"); }},
      {"the save's write", [&] { return save(good, "NONE\\PLV_KEY.DAT"); }},
      {"the load's holder check", [&] {
         testing::Holder holder(good, "emulator");
         return load(good);
       }},
      {"the save's holder check", [&] {
         testing::Holder holder(good, "emulator");
         return save(good);
       }},
      {"the directory store's open", [&] {
         DirectoryKeyStore store(dir / "nowhere.dat", DirectoryKeyStore::Lookup::kAsGivenFirst);
         KeyFileContents c;
         return loadKeyFile(store, c);
       }},
  };
  std::set<errors::Operation> operations;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.operation);
    const StoreError first = k.fail();
    const StoreError again = k.fail();
    ASSERT_TRUE(first) << "it failed";
    EXPECT_EQ(first.operation, again.operation) << "the same failure, the same operation";
    EXPECT_TRUE(operations.insert(first.operation).second)
        << "the operation of another: " << errors::rowOf(first.operation).name << ", "
        << failureSentence(first);
  }
}

TEST_F(ImageStore, OnlyTheImageFileItselfIsWhereTheKeyFileIsKept) {
  const std::string image = write("disk.hdm", floppyVolume().bytes());
  ASSERT_EQ(::symlink("disk.hdm", (dir / "link.hdm").c_str()), 0);
  dir.write("other.hdm", "x");
  const ImageKeyStore store(image, std::nullopt);
  EXPECT_TRUE(store.keptAt(image));
  EXPECT_TRUE(store.keptAt(dir / "link.hdm")) << "by any name";
  EXPECT_FALSE(store.keptAt(dir / "other.hdm"));
  EXPECT_FALSE(store.keptAt(dir / "new.svg"));
}

// A missing image has no place for a key file to be made; a missing key file in an image
// has one.
TEST_F(ImageStore, ThePointerToInitIsGivenOnlyWhereTheImageIsThere) {
  ImageKeyStore missing(dir / "missing.hdm", "GAME\\PLV_KEY.DAT");
  KeyFileContents c;
  EXPECT_EQ(readKeyFile(missing, c).number, 53);
  EXPECT_EQ(missing.initCommand(), "");
  ImageKeyStore noFile(write("disk.hdm", floppyVolume().bytes()), "GAME\\NONE.DAT");
  EXPECT_EQ(readKeyFile(noFile, c).number, 53);
  EXPECT_EQ(noFile.initCommand(), "plvkey init --image IMAGE --path PATH");
}

// Names in the image are Shift-JIS: typed and shown in UTF-8 (encoding/dos_text.h).
TEST_F(ImageStore, ShiftJisNamesAreTypedAndShownInUtf8) {
  const std::string game = "\x83\x51\x81\x5B\x83\x80";  // ゲーム in Shift-JIS
  FatBuilder volume = floppyVolume();
  volume.directory(game).file(game + "\\KEYS.DAT", keyFileOf(6));
  const std::string image = write("disk.hdm", volume.bytes());
  ImageKeyStore store(image, "ゲーム/keys.dat");
  KeyFileContents c;
  ASSERT_FALSE(readKeyFile(store, c)) << failureSentence(readKeyFile(store, c));
  EXPECT_EQ(c.player1[0].group, 6.0f);
  EXPECT_EQ(store.name(), image + ": ゲーム/keys.dat");
}

}  // namespace
}  // namespace tarv::keystore
