// The commands on the key file inside a disk image: the same tables, messages and exit
// codes as for a file in a directory; set and init write into the image, never while
// another process holds it, and show and check may read a held image.
#include <gtest/gtest.h>

#include <string>

#include "diskimage/disk_image.h"
#include "diskimage/memory_device.h"
#include "keyfile/key_file_layout.h"
#include "plvkey/commands/default_layout.h"
#include "plvkey/exit_codes.h"
#include "plvkey_run.h"
#include "support/disk_containers.h"
#include "support/fat_builder.h"
#include "support/file_holder.h"
#include "support/scratch_directory.h"

namespace tarv::plvkey {
namespace {

using testing::plvkey;
using tarv::testing::FatBuilder;
using tarv::testing::ScratchDirectory;

// This text is both what the fixture puts into the image and what init is expected to write, so
// the two can be compared directly.
const std::string kKeys = keyfile::keyFileText(commands::defaultLayout());

// An FDI floppy of 128 sectors of 512 bytes holding `volume`.
std::string imageOf(const FatBuilder& volume) {
  // The geometry multiplies to 8 * 2 * 8 = 128 sectors, which at 512 bytes each make 65,536 bytes
  // of volume behind the header.
  const auto bytes = tarv::testing::withFdiHeader(volume.bytes(), {8, 2, 8, 512});
  return std::string(bytes.begin(), bytes.end());
}

// The file at `path` in the image file, read by the library on its own.
std::string fileIn(const std::string& image, const std::string& path) {
  // The image is read again from disk on each call, so the result shows what a command really
  // stored and not a state kept in memory.
  const std::string bytes = ScratchDirectory::readBytes(image);
  diskimage::MemoryDevice device(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  diskimage::DiskImage disk;
  std::string content;
  // Both calls report failure as a true value, and a failed open skips the read. The text returned
  // then can never equal a key file, so a comparison fails clearly.
  if (disk.open(device) || disk.readFile(path, content)) return "(none)";
  return content;
}

class ImageCommands : public ::testing::Test {
 protected:
  // Each test gets a new image with exactly one key file, in GAME. EMPTY exists so that init has a
  // directory to write to.
  ImageCommands() {
    FatBuilder volume(tarv::testing::FatFormat{});
    volume.directory("GAME").file("GAME\\PLV_KEY.DAT", kKeys).directory("EMPTY");
    image = dir.write("disk.fdi", imageOf(volume));
  }
  ScratchDirectory dir;
  std::string image;
};

TEST_F(ImageCommands, EachCommandReadsAndWritesTheKeyFileInTheImage) {
  // Without --path the image is searched for a file named PLV_KEY.DAT, which works here because
  // there is just one.
  const auto show = plvkey({"show", "--image", image});
  EXPECT_EQ(show.code, kExitOk) << show.err;
  EXPECT_NE(show.out.find("Key file: " + image + ": GAME\\PLV_KEY.DAT\n"), std::string::npos) << show.out;

  // The path is accepted in lower case and with a forward slash, although the image holds
  // GAME\\PLV_KEY.DAT.
  const auto set = plvkey({"set", "2p", "bomb", "Z", "--image", image, "--path", "game/plv_key.dat"});
  EXPECT_EQ(set.code, kExitOk) << set.err;
  keyfile::KeyFileContents expected = commands::defaultLayout();
  expected.player2[2] = {5.0f, 2.0f};
  EXPECT_EQ(fileIn(image, "GAME\\PLV_KEY.DAT"), keyfile::keyFileText(expected));

  const auto check = plvkey({"check", "--image=" + image});
  EXPECT_EQ(check.code, kExitOk) << check.err;
  // Only the start is compared: 2P bomb now shares Z with 1P laser, both 5,2, and such a key
  // shared between players is a note that may follow.
  EXPECT_EQ(check.out.rfind(image + ": GAME\\PLV_KEY.DAT: no problems\n", 0), 0u) << check.out;

  const auto json = plvkey({"show", "--json", "--image", image});
  // JSON doubles the backslash of the path, and the C++ literal doubles it again, hence four of
  // them.
  EXPECT_NE(json.out.find("\"file\": \"" + image + ": GAME\\\\PLV_KEY.DAT\""), std::string::npos) << json.out;

  const auto made = plvkey({"init", "--image", image, "--path", "EMPTY\\PLV_KEY.DAT"});
  EXPECT_EQ(made.code, kExitOk) << made.err;
  EXPECT_EQ(fileIn(image, "EMPTY\\PLV_KEY.DAT"), kKeys);
  const auto again = plvkey({"init", "--image", image, "--path", "EMPTY\\PLV_KEY.DAT"});
  EXPECT_EQ(again.code, kExitFileExists);
  EXPECT_EQ(again.err, "plvkey: " + image + ": EMPTY\\PLV_KEY.DAT exists and is left as it is; 'plvkey init --force' "
                       "replaces it\n");
}

TEST_F(ImageCommands, NoKeyFileOrSeveralAskForThePath) {
  const auto none = plvkey({"show", "--image", image, "--path", "EMPTY\\PLV_KEY.DAT"});
  EXPECT_EQ(none.code, kExitFileError);
  EXPECT_EQ(none.err, "plvkey: " + image + ": EMPTY\\PLV_KEY.DAT: ファイルが見つかりません(ERR=53): no file "
                      "\"PLV_KEY.DAT\" in directory \"EMPTY\"\n"
                      "plvkey: 'plvkey init --image IMAGE --path PATH' writes the default layout\n");

  // This adds the second PLV_KEY.DAT that makes the search ambiguous for the rest of the test.
  ASSERT_EQ(plvkey({"init", "--image", image, "--path", "EMPTY\\PLV_KEY.DAT"}).code, kExitOk);
  // Taken after init, so the later comparison covers only what set does.
  const std::string before = dir.read("disk.fdi");
  for (const char* command : {"show", "check"}) {
    const auto several = plvkey({command, "--image", image});
    EXPECT_EQ(several.code, kExitFileError);
    // No candidate is chosen silently; the message lists them all so that the user can copy one
    // into --path.
    EXPECT_EQ(several.err, "plvkey: " + image + ": パス名が不適切です(ERR=75): the image holds several files named "
                           "PLV_KEY.DAT (GAME\\PLV_KEY.DAT, EMPTY\\PLV_KEY.DAT): name the key file with --path\n");
    EXPECT_EQ(several.out, "");
  }
  EXPECT_EQ(plvkey({"set", "1p", "time", "Q", "--image", image}).code, kExitFileError);
  EXPECT_EQ(dir.read("disk.fdi"), before);

  // The number is 53 as for a file absent inside the image, but here init could not help, since it
  // writes into an image and does not create one.
  const auto missing = plvkey({"check", "--image", dir / "missing.fdi"});
  EXPECT_EQ(missing.code, kExitFileError);
  EXPECT_EQ(missing.err, "plvkey: " + (dir / "missing.fdi") + ": ファイルが見つかりません(ERR=53): the image file could "
                         "not be opened: No such file or directory\n")
      << "no pointer to init where there is no image";
}

TEST_F(ImageCommands, AHeldImageIsReadButNeverWritten) {
  const std::string before = dir.read("disk.fdi");
  // The holder is another process that keeps the image open under the given name, and the message
  // must contain that name and its pid.
  tarv::testing::Holder emulator(image, "np21kai");
  const std::string held = "the image is open in another process, np21kai (pid " + std::to_string(emulator.pid()) +
                           "): close it, or eject the disk, first";
  EXPECT_EQ(plvkey({"show", "--image", image}).code, kExitOk);
  EXPECT_EQ(plvkey({"check", "--image", image}).code, kExitOk);
  const auto set = plvkey({"set", "2p", "bomb", "Z", "--image", image});
  EXPECT_EQ(set.code, kExitFileError);
  // The label is the image alone, without the path inside it, which shows that the refusal came
  // before the search for the key file.
  EXPECT_EQ(set.err, "plvkey: " + image + ": ファイル･ディスクが書き込み禁止です(ERR=70): " + held + "\n")
      << "refused before the image is looked into";
  const auto init = plvkey({"init", "--image", image, "--path", "EMPTY\\PLV_KEY.DAT"});
  EXPECT_EQ(init.code, kExitFileError);
  EXPECT_NE(init.err.find(held), std::string::npos) << init.err;
  // --force permits replacing an existing key file, not writing to an image that another process
  // has open.
  const auto forced = plvkey({"init", "--force", "--image", image});
  EXPECT_EQ(forced.code, kExitFileError);
  EXPECT_NE(forced.err.find(held), std::string::npos) << forced.err;
  EXPECT_EQ(dir.read("disk.fdi"), before);
}

TEST_F(ImageCommands, ThePictureNeverReplacesTheImage) {
  const std::string before = dir.read("disk.fdi");
  // The picture and the image share one path here. Writing the SVG would destroy the whole disk,
  // so the clash has to be found while the arguments are examined.
  const auto svg = plvkey({"show", "--image", image, "--svg", image});
  EXPECT_EQ(svg.code, kExitUsage);
  EXPECT_EQ(svg.err.rfind("plvkey: --svg names the disk image '" + image + "', which holds the key file\n", 0), 0u)
      << svg.err;
  EXPECT_EQ(dir.read("disk.fdi"), before);
  // The counterpart with another target shows that --svg and --image do work together.
  EXPECT_EQ(plvkey({"show", "--image", image, "--svg", dir / "keys.svg"}).code, kExitOk);
}

}  // namespace
}  // namespace tarv::plvkey
