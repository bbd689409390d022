// Who else has an image open: another process holding it is named, by its pid and its
// name as the kernel keeps it, and this process itself never is.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "os/files/image_file.h"
#include "os/holders/open_holders.h"
#include "support/file_holder.h"
#include "support/scratch_directory.h"

namespace tarv::os::holders {
namespace {

using files::FileError;
using files::FileIdentity;
using files::ImageFile;

using testing::Holder;
using testing::ScratchDirectory;

FileIdentity identityOf(const std::string& path) {
  ImageFile image;
  EXPECT_EQ(image.open(path, ImageFile::Access::Read).number, 0);
  return image.identity();
}

TEST(OpenHolders, NamesAnotherProcessThatHoldsTheImageUntilItLetsGo) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  const std::string other = dir.write("other.hdm", "data");
  const FileIdentity image = identityOf(path);
  ImageFile ours;
  ASSERT_EQ(ours.open(path, ImageFile::Access::ReadWrite).number, 0);
  EXPECT_EQ(processesHolding(image), std::vector<FileHolder>{}) << "this process is never named";

  Holder emulator(path, "np21kai");
  Holder bystander(other, "xterm");
  const std::vector<FileHolder> holders = processesHolding(image);
  EXPECT_EQ(holders, (std::vector<FileHolder>{{emulator.pid(), "np21kai"}}));
  EXPECT_EQ(holdersText(holders), "np21kai (pid " + std::to_string(emulator.pid()) + ")");
  emulator.closeIt();
  EXPECT_EQ(processesHolding(image), std::vector<FileHolder>{}) << "ejected";
}

// An emulator may map the image and close its descriptor: it holds the image all the same.
// The kernel's lease sees every open alike, the mapped one too, and says at once that there
// is no one to look for once all let go.
TEST(OpenHolders, AMappedImageIsHeldAndOnlyThisOpenIsAloneOnceAllLetGo) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", std::string(8192, 'd'));
  ImageFile ours;
  ASSERT_EQ(ours.open(path, ImageFile::Access::ReadWrite).number, 0);
  EXPECT_TRUE(ours.openedOnlyHere());
  {
    Holder emulator(path, "np21kai", Holder::Way::Mapped);
    EXPECT_FALSE(ours.openedOnlyHere()) << "mapped";
    EXPECT_EQ(processesHolding(ours.identity()), (std::vector<FileHolder>{{emulator.pid(), "np21kai"}}));
    emulator.closeIt();
    EXPECT_TRUE(ours.openedOnlyHere()) << "unmapped";
  }
  Holder reader(path, "xterm");
  EXPECT_FALSE(ours.openedOnlyHere()) << "open in another process";
  reader.closeIt();
  ImageFile second;
  ASSERT_EQ(second.open(path, ImageFile::Access::Read).number, 0);
  EXPECT_FALSE(ours.openedOnlyHere()) << "a second open of this process's own";
}

TEST(OpenHolders, AProcessNameReachesNoTerminalAsControlBytes) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  Holder holder(path, "emu\x1b[2J\x7f");
  EXPECT_EQ(processesHolding(identityOf(path)), (std::vector<FileHolder>{{holder.pid(), "emu?[2J?"}}));
}

// A look that a limit on open files cuts short says so, so that nobody takes it for proof
// that no process holds the image.
TEST(OpenHolders, ALookCutShortByTheLimitOnOpenFilesSaysSo) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  const FileIdentity image = identityOf(path);
  Holder emulator(path, "np21kai");
  const int result = testing::inChild([&] {
    FileError cutShort;
    if (processesHolding(image, &cutShort).size() != 1 || cutShort) return 1;
    // The limit at the lowest free descriptor number: every number below it is taken, so
    // no open can succeed.
    const int next = ::open("/dev/null", O_RDONLY);
    const rlimit none{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    if (next < 0 || ::close(next) != 0 || ::setrlimit(RLIMIT_NOFILE, &none) != 0) return 2;
    const std::vector<FileHolder> seen = processesHolding(image, &cutShort);
    return seen.empty() && cutShort == FileError{67, EMFILE} ? 0 : 3;
  });
  EXPECT_EQ(result, 0) << "1: not seen with descriptors to spare; 2: no limit set; 3: the look did not say it was cut short";
}

}  // namespace
}  // namespace tarv::os::holders
