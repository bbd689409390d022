// A saved key file keeps its access control list and extended attributes, and does not take
// on its directory's default list: who may read or write it is the same after a save.

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "keyfile/key_file_layout.h"
#include "os/files/file_attributes.h"
#include "support/key_file_at.h"
#include "support/scratch_directory.h"

namespace tarv::keyfile {
namespace {

using testing::modeOf;
using testing::ScratchDirectory;
using testing::writeBytes;

constexpr char kAccessAcl[] = "system.posix_acl_access";

bool haveSetfacl() { return ::access("/usr/bin/setfacl", X_OK) == 0 || ::access("/bin/setfacl", X_OK) == 0; }

void setfacl(const std::string& arguments, const std::string& path) {
  const std::string command = "setfacl " + arguments + " '" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// An attribute's bytes; nothing when the file has none of that name.
std::optional<std::string> attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
  if (n < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(n));
  return value;
}

KeyFileContents someContents() {
  KeyFileContents c;
  c.player1[0] = {3.0f, 64.0f};
  return c;
}

TEST(KeyFileAttributes, TheAccessListIsKeptAndTheDirectorysDefaultListIsNotTakenOn) {
  if (!haveSetfacl()) GTEST_SKIP() << "setfacl is not installed (Debian's acl package)";
  struct Case {
    const char* fileAcl;       // setfacl -m for the key file, or nothing
    const char* directoryAcl;  // setfacl -d -m for its directory, or nothing
    mode_t mode;
    const char* why;
  } const cases[] = {
      {"u:65534:r", nullptr, 0640, "a user named in the list keeps reading it"},
      {"u:65534:rw,g:65534:r,g::-", nullptr, 0660, "a list whose group entry is below its mask"},
      {nullptr, "u:65534:rw", 0600, "no list: the directory's default does not let that user in"},
      {"u:65534:r", "g:65534:rwx", 0640, "its own list, not the directory's default"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ScratchDirectory dir;
    const std::string keyFile = dir / "plv_key.dat";
    writeBytes(keyFile, "old content\r\n");
    ASSERT_EQ(::chmod(keyFile.c_str(), k.mode), 0);
    if (k.fileAcl != nullptr) setfacl("-m " + std::string(k.fileAcl), keyFile);
    if (k.directoryAcl != nullptr) setfacl("-d -m " + std::string(k.directoryAcl), dir.path());
    const std::optional<std::string> before = attribute(keyFile, kAccessAcl);
    const mode_t modeBefore = modeOf(keyFile) & 07777;
    ASSERT_EQ(before.has_value(), k.fileAcl != nullptr);

    ASSERT_EQ(testing::writeKeyFileAt(keyFile, someContents()).number, 0);
    EXPECT_EQ(testing::readBytes(keyFile), keyFileText(someContents()));
    EXPECT_EQ(attribute(keyFile, kAccessAcl), before);
    EXPECT_EQ(modeOf(keyFile) & 07777, modeBefore);
  }
}

TEST(KeyFileAttributes, OtherExtendedAttributesAreKept) {
  ScratchDirectory dir;
  const std::string keyFile = dir / "plv_key.dat";
  writeBytes(keyFile, "old content\r\n");
  if (::setxattr(keyFile.c_str(), "user.tarv.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);
  }
  ASSERT_EQ(testing::writeKeyFileAt(keyFile, someContents()).number, 0);
  EXPECT_EQ(attribute(keyFile, "user.tarv.note"), std::optional<std::string>("kept"));
}

// Where a file system would not take the list, the file gets permission bits that let
// nobody do more than before: the group bits are what the list gave the file's group.
TEST(KeyFileAttributes, WithoutItsListAFileIsNeverMoreOpen) {
  if (!haveSetfacl()) GTEST_SKIP() << "setfacl is not installed (Debian's acl package)";
  ScratchDirectory dir;
  struct Case {
    const char* acl;  // setfacl --set, or nothing
    bool known;
    mode_t expected;
    const char* why;
  } const cases[] = {
      {"u::rw,g::r,o::-,u:65534:rw,m::rw", true, 0640, "the mask (rw) gave a named user more than the group (r)"},
      {"u::rw,g::rw,o::r,g:65534:r,m::r", true, 0644, "the mask (r) held the group (rw) back"},
      {nullptr, true, 0664, "no list: the bits are the group's own"},
      {nullptr, false, 0604, "a list that could not be read: no group access at all"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    const std::string file = dir / "file";
    writeBytes(file, "");
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    if (k.acl != nullptr) setfacl("--set " + std::string(k.acl), file);
    const std::string acl = attribute(file, kAccessAcl).value_or("");
    EXPECT_EQ(os::files::modeWithoutAcl(modeOf(file) & 07777, acl, k.known), k.expected);
    ::unlink(file.c_str());
  }
}

// In a child: from now on the system answers every fchmod with `systemError`, as a file
// system without modes does (fusefat answers ENOSYS). False when no filter can be set.
bool refuseEveryFchmod(int systemError) {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offsetof(seccomp_data, nr))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(systemError) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A file system that cannot hold a mode refuses to set one: the save goes on, and the file
// is no more open than it was. A refusal that means what it says (EPERM outside FAT, or
// any other) still stops the save with the old file whole.
TEST(KeyFileAttributes, AModeTheFileSystemCannotHoldIsNoReasonToFail) {
  struct Case {
    int systemError;
    int error;
    const char* why;
  } const cases[] = {
      {ENOSYS, 0, "fusefat: no mode operation at all"},
      {EOPNOTSUPP, 0, "a file system that does not support modes"},
      {EPERM, 75, "EPERM on a file system with modes is a true refusal"},
      {EIO, 57, "a device failure is a failure"},
  };
  constexpr int kNoFilter = 200;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ScratchDirectory dir;
    const std::string keyFile = dir / "plv_key.dat";
    writeBytes(keyFile, "old content\r\n");
    ASSERT_EQ(::chmod(keyFile.c_str(), 0640), 0);
    const int result = testing::inChild([&] {
      if (!refuseEveryFchmod(k.systemError)) return kNoFilter;
      return testing::writeKeyFileAt(keyFile, someContents()).number;
    });
    if (result == kNoFilter) GTEST_SKIP() << "no seccomp filter can be set here";
    EXPECT_EQ(result, k.error);
    if (k.error == 0) {
      EXPECT_EQ(testing::readBytes(keyFile), keyFileText(someContents()));
      // The fresh file's own mode, readable by nobody else: not the old one, but no more open.
      EXPECT_EQ(modeOf(keyFile) & 07777, 0600u);
    } else {
      EXPECT_EQ(testing::readBytes(keyFile), "old content\r\n");
      EXPECT_EQ(modeOf(keyFile) & 07777, 0640u);
    }
    EXPECT_EQ(testing::namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << "no fresh file left";
  }
}

}  // namespace
}  // namespace tarv::keyfile
