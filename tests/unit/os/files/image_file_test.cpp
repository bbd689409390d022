// A disk image file read and written in place: opened read-only to read, read-write to
// write, as its own permissions allow, and refused as the key file would be otherwise.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "os/files/image_file.h"
#include "support/file_refusals.h"
#include "support/scratch_directory.h"

namespace tarv::os::files {
namespace {

using testing::ScratchDirectory;
using Access = ImageFile::Access;

// Opens real files in a scratch directory through ImageFile and checks both the bytes moved and
// the exact error of each refusal. A FileError pairs an error number with the system's errno, and
// an empty one means success, so it can be tested like a bool. The permission tests need a second
// user: one drops root's rights in a child process, the other gives links and directories away as
// root, and both skip where that cannot be done.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ImageFile, ReadsAndWritesInPlace) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "0123456789");
  ImageFile image;
  ASSERT_EQ(image.open(path, Access::ReadWrite).number, 0);
  EXPECT_EQ(image.size(), 10u);
  std::vector<std::uint8_t> read(3);
  // The length of the vector is the number of bytes asked for: three from offset 4 give "456".
  ASSERT_EQ(image.readAt(4, read).number, 0);
  EXPECT_EQ(std::string(read.begin(), read.end()), "456");
  // Overwrites the bytes at offsets 2 and 3 and leaves the length at 10.
  ASSERT_EQ(image.writeAt(2, bytesOf("ab")).number, 0);
  ASSERT_EQ(image.flush().number, 0);
  EXPECT_EQ(dir.read("disk.hdm"), "01ab456789");

  std::vector<std::uint8_t> pastTheEnd(4);
  // Four bytes from offset 8 would end at 12, but the file has 10. A short read is an error even
  // though the system reported none, hence the errno of 0. The outer parentheses keep the comma in
  // the braces from splitting the macro's arguments.
  EXPECT_EQ(image.readAt(8, pastTheEnd), (FileError{57, 0})) << "a file that got shorter";
}

TEST(ImageFile, AnImageOpenedToBeReadIsNeverWritten) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "0123456789");
  ImageFile image;
  ASSERT_EQ(image.open(path, Access::Read).number, 0);
  EXPECT_EQ(image.writeAt(0, bytesOf("x")).number, 75);
  EXPECT_EQ(dir.read("disk.hdm"), "0123456789");
}

TEST(ImageFile, RefusesWhatIsNoImageToOpen) {
  ScratchDirectory dir;
  const std::string image = dir.write("disk.hdm", "data");
  const std::string readOnly = dir.write("readonly.hdm", "data");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(::mkdir((dir / "directory").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // A link reaches a device without creating one, which would need root. It also shows that the
  // check applies to the link's target.
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
  struct Case {
    std::string path;
    Access access;
    FileError expected;
    const char* why;
  } const cases[] = {
      {dir / "missing.hdm", Access::Read, {53, ENOENT}, "no such image"},
      {dir / "missing.hdm", Access::ReadWrite, {53, ENOENT}, "no such image to write"},
      {dir / "nowhere/disk.hdm", Access::Read, {76, ENOENT}, "a missing directory"},
      {dir / "nowhere/disk.hdm", Access::ReadWrite, {76, ENOENT}, "a missing directory, for writing"},
      {dir / "directory", Access::Read, {75, EISDIR}, "a directory"},
      {dir / "fifo", Access::ReadWrite, {75, kNotARegularFile}, "a FIFO, refused without waiting for a reader"},
      {dir / "zero", Access::Read, {75, kNotARegularFile}, "a device"},
      {readOnly, Access::ReadWrite, {75, EACCES}, "no write bit for anyone: read-only, also for root"},
      {readOnly, Access::Read, {}, "a read-only image is read"},
      {image, Access::ReadWrite, {}, "a plain image"},
  };
  for (const Case& k : cases) {
    ImageFile file;
    EXPECT_EQ(file.open(k.path, k.access), k.expected) << k.why;
    // A refused open must leave the object closed, and a successful one open.
    EXPECT_EQ(file.isOpen(), !k.expected) << k.why;
  }
}

TEST(ImageFile, AnotherUsersImageIsWrittenOnlyAsItsPermissionsAllow) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // The other user must be able to search the directory; otherwise the open would fail on the path
  // and not on the image's own permissions.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // Giving up root cannot be undone, so it happens in a child and the other tests keep their
  // rights. The outcome comes back as the returned number.
  const int result = testing::inChild([&] {
    if (::getuid() == 0 && !testing::becomeNobody()) return 99;
    struct stat st {};
    ::stat(path.c_str(), &st);
    if (st.st_uid == ::getuid()) return 98;  // the test's own file: nothing to refuse
    ImageFile file;
    if (file.open(path, Access::Read)) return 1;
    // Reading has just succeeded, so this refusal comes from the missing write permission: mode
    // 0644 gives others only the read bit.
    return file.open(path, Access::ReadWrite) == FileError{75, EACCES} ? 0 : 2;
  });
  if (result == 98 || result == 99) GTEST_SKIP() << "needs root, to give the image to another user";
  EXPECT_EQ(result, 0) << "1: the image was not read; 2: it was opened for writing";
}

// Root in a sticky directory anyone may write: an image reached through another user's
// link there is neither read nor written, as the key file is not, whatever the kernel's
// own rule (fs.protected_symlinks) says; the reader's own link, and the directory owner's,
// are followed.
TEST(ImageFile, ALinkAnotherUserPutInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  dir.write("disk.hdm", "0123456789");
  ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
  const std::string link = dir / "shared/disk.hdm";
  struct Case {
    uid_t linkOwner;
    uid_t directoryOwner;
    bool followed;
    const char* why;
  } const cases[] = {
      {testing::kNobody, 0, false, "another user's link"},
      {0, 0, true, "the reader's own link"},
      {testing::kNobody, testing::kNobody, true, "a link of the directory's owner"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink("../disk.hdm", link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), k.linkOwner, k.linkOwner == 0 ? 0 : testing::kNogroup), 0);
    ASSERT_EQ(::chown((dir / "shared").c_str(), k.directoryOwner, k.directoryOwner == 0 ? 0 : testing::kNogroup), 0);
    for (const Access access : {Access::Read, Access::ReadWrite}) {
      ImageFile image;
      const FileError e = image.open(link, access);
      EXPECT_EQ(e, (k.followed ? FileError{} : FileError{75, kForeignSharedLink})) << (access == Access::Read ? "read" : "write");
      EXPECT_EQ(image.isOpen(), k.followed);
    }
  }
}

}  // namespace
}  // namespace tarv::os::files
