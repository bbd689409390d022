// Reading a real key file: what the system refuses becomes the tool's error numbers, and
// no file, however strange, holds the reading up.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "keyfile/field_reader.h"
#include "support/key_file_at.h"
#include "support/file_refusals.h"
#include "support/scratch_directory.h"

namespace tarv::keystore {
namespace {

using keyfile::KeyFileContents;
using keyfile::kMostFileBytesRead;
using testing::ScratchDirectory;
using testing::writeBytes;

std::string allLines(const std::string& line) {
  std::string s;
  for (int i = 0; i < 17; ++i) s += line;
  return s;
}

TEST(ReadKeyFile, ReadsAWellFormedFile) {
  ScratchDirectory dir;
  std::string bytes = "3,64\r\n" + allLines("0,0\r\n").substr(5);
  writeBytes(dir / "plv_key.dat", bytes);
  KeyFileContents c;
  ASSERT_EQ(testing::readKeyFileAt(dir / "plv_key.dat", c).number, 0);
  EXPECT_EQ(c.player1[0].group, 3.0f);
  EXPECT_EQ(c.player1[0].mask, 64.0f);
}

TEST(ReadKeyFile, LeavesTheContentsAloneWhenTheReadFails) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", "9,9\r\n");
  KeyFileContents c;
  c.spacer = 5.0f;
  EXPECT_EQ(testing::readKeyFileAt(dir / "plv_key.dat", c).number, 62);
  EXPECT_EQ(c.player1[0].group, 0.0f);
  EXPECT_EQ(c.spacer, 5.0f);
}

TEST(ReadKeyFile, GivesTheErrorNumberAndTheReasonOfEachRefusal) {
  ScratchDirectory dir;
  writeBytes(dir / "file", allLines("1,2\r\n"));
  ASSERT_EQ(::mkdir((dir / "directory").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (dir / "dangling").c_str()), 0);
  using os::files::kNotARegularFile;
  const testing::Refusal cases[] = {
      {dir / "missing", {53, ENOENT}, "no file of that name"},
      {dir / "dangling", {53, ENOENT}, "a link to no file"},
      {dir / "no-such-directory/plv_key.dat", {76, ENOENT}, "the path is not found"},
      {dir / "file/plv_key.dat", {76, ENOTDIR}, "a file where a directory should be"},
      {dir / "directory", {75, EISDIR}, "a directory is refused"},
      {dir / "fifo", {75, kNotARegularFile}, "a FIFO is refused without waiting for a writer"},
      {dir / "zero", {75, kNotARegularFile}, "a device is refused: it would never end"},
      {dir / "loop", {75, ELOOP}, "a link to itself"},
      {dir / std::string(300, 'n'), {75, ENAMETOOLONG}, "a name too long"},
      {dir / "file", {}, "a good file: no error, no reason"},
  };
  for (const testing::Refusal& k : cases) {
    KeyFileContents c;
    EXPECT_EQ(testing::readKeyFileAt(k.path, c), k.expected) << k.why;
  }
}

// Root in /tmp: a link that another user put in a sticky directory anyone may write is not
// followed, as the save does not follow it, whatever the kernel's own rule says
// (fs.protected_symlinks); the file it leads to is not read.
TEST(ReadKeyFile, ALinkAnotherUserPutInASharedDirectoryIsNotReadThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  const std::string secret = dir.write("secret", allLines("7,7\r\n"));
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
  const std::string link = dir / "shared/plv_key.dat";
  struct Case {
    uid_t linkOwner;
    uid_t directoryOwner;
    int error;
    const char* why;
  } const cases[] = {
      {testing::kNobody, 0, 75, "another user's link: refused, nothing read"},
      {0, 0, 0, "the reader's own link"},
      {testing::kNobody, testing::kNobody, 0, "a link of the directory's owner"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink("../secret", link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), k.linkOwner, k.linkOwner == 0 ? 0 : testing::kNogroup), 0);
    ASSERT_EQ(::chown((dir / "shared").c_str(), k.directoryOwner, k.directoryOwner == 0 ? 0 : testing::kNogroup), 0);
    KeyFileContents c;
    const StoreError e = testing::readKeyFileAt(link, c);
    EXPECT_EQ(e.number, k.error);
    if (k.error != 0) {
      EXPECT_EQ(e.reason, os::files::kForeignSharedLink) << "the refusal says why";
      EXPECT_EQ(failureSentence(e),
                "open of the key file failed: another user's link in a world-writable sticky directory is not followed");
      EXPECT_EQ(c.spacer, 0.0f) << "nothing of the file was read";
    } else {
      EXPECT_EQ(c.spacer, 7.0f);
    }
  }
}

TEST(ReadKeyFile, AFileWithoutReadPermissionIsRefused) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", allLines("1,2\r\n"));
  ASSERT_EQ(::chmod((dir / "plv_key.dat").c_str(), 0200), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const int result = testing::inChild([&] {
    if (!testing::becomeNobody()) return 100;
    KeyFileContents c;
    const StoreError e = testing::readKeyFileAt(dir / "plv_key.dat", c);
    return e.reason == EACCES ? e.number : 101;  // 101: the system's reason lost
  });
  EXPECT_EQ(result, 75);
}

TEST(ReadKeyFile, TooManyOpenFilesIsError67) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", allLines("1,2\r\n"));
  const int result = testing::inChild([&] {
    // A first read while descriptors are to spare: the undefined-behaviour sanitizer's
    // check of a virtual call needs two of its own the first time it meets a class.
    KeyFileContents c;
    if (testing::readKeyFileAt(dir / "plv_key.dat", c)) return 101;
    const rlimit none{3, 3};  // standard input, output and error only
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 100;
    return testing::readKeyFileAt(dir / "plv_key.dat", c).number;
  });
  EXPECT_EQ(result, 67);
}

TEST(ReadKeyFile, AHugeFileEndsAtTheReadingBound) {
  ScratchDirectory dir;
  // Eight gigabytes of NUL bytes, without taking the disk space: one empty field that never
  // ends; only the first megabyte is read, and there the file has ended before the second
  // number.
  const int fd = ::open((dir / "plv_key.dat").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 8LL << 30), 0);
  ::close(fd);
  const auto start = std::chrono::steady_clock::now();
  KeyFileContents c;
  EXPECT_EQ(testing::readKeyFileAt(dir / "plv_key.dat", c).number, 62);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(ReadKeyFile, NumbersPastTheBoundAreNotRead) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", std::string(kMostFileBytesRead, ' ') + allLines("1,2\r\n"));
  KeyFileContents c;
  EXPECT_EQ(testing::readKeyFileAt(dir / "plv_key.dat", c).number, 62);
}

}  // namespace
}  // namespace tarv::keystore
