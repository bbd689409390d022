// Who else has an image open: another process holding it is named, by its pid and its
// name as the kernel keeps it, and this process itself never is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files/image_file.h"
#include "host/files/open_holders.h"
#include "support/file_holder.h"
#include "support/scratch_directory.h"

namespace tarv::host::files {
namespace {

using testing::Holder;
using testing::ScratchDirectory;

// Checks which processes are reported as having an image open, matching on the file's identity
// rather than its path. The tests write scratch files, turn a path into an identity with
// identityOf, and compare the reported list with what Holder processes under chosen names have
// open. The same identity is asked about again as holders come and go, so each answer must come
// from the state at that moment.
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
  // A second process with a different file open in the same directory: the exact comparison below
  // fails if xterm is listed too.
  Holder bystander(other, "xterm");
  const std::vector<FileHolder> holders = processesHolding(image);
  EXPECT_EQ(holders, (std::vector<FileHolder>{{emulator.pid(), "np21kai"}}));
  EXPECT_EQ(holdersText(holders), "np21kai (pid " + std::to_string(emulator.pid()) + ")");
  emulator.closeIt();
  EXPECT_EQ(processesHolding(image), std::vector<FileHolder>{}) << "ejected";
}

TEST(OpenHolders, AProcessNameReachesNoTerminalAsControlBytes) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  // ESC and DEL each become one question mark while the printable [2J between them stays, so the
  // name keeps its length.
  Holder holder(path, "emu\x1b[2J\x7f");
  EXPECT_EQ(processesHolding(identityOf(path)), (std::vector<FileHolder>{{holder.pid(), "emu?[2J?"}}));
}

}  // namespace
}  // namespace tarv::host::files
