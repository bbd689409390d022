// Replacing a real key file: the old content stays whole until the new one is complete,
// and the file keeps what it was (its mode, its owner, a link stays a link).

#include <gtest/gtest.h>

#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/key_file_at.h"
#include "keyfile/key_file_layout.h"
#include "support/file_refusals.h"
#include "support/scratch_directory.h"

namespace tarv::keystore {
namespace {

using keyfile::KeyFileContents;
using keyfile::keyFileText;
using testing::modeOf;
using testing::namesIn;
using testing::readBytes;
using testing::ScratchDirectory;
using testing::writeBytes;

// Saves are meant to replace whatever is there without parsing it, so the old content need not be
// a key file. It is 36 bytes long, which lets the tests tell an untouched file from one that was
// truncated or partly overwritten.
const std::string kOldBytes = "old content, not a key file at all\r\n";

// Two seeds give texts that differ in every row and in the last line, so a file mixed from two
// saves equals neither of them. Seed 3 gives player1 rows 3,128 to 10,128, player2 rows 0,1.5 to
// 7,1.5 and a spacer of 3.
KeyFileContents someContents(float seed) {
  KeyFileContents c;
  for (std::size_t row = 0; row < 8; ++row) {
    c.player1[row] = {seed + static_cast<float>(row), 128.0f};
    c.player2[row] = {static_cast<float>(row), seed * 0.5f};
  }
  c.spacer = seed;
  return c;
}

// The bytes of a file of this user's whatever its mode: as root reads it, also without root.
std::string readWhateverItsMode(const std::string& path) {
  // The mask drops the file type bits that modeOf also returns, leaving what chmod takes. A file
  // of mode 0200 is read as 0600 and then set back to 0200, so a later check of the mode still
  // sees what the save left.
  const mode_t mode = modeOf(path) & 07777;
  ::chmod(path.c_str(), mode | 0400);
  std::string bytes = readBytes(path);
  ::chmod(path.c_str(), mode);
  return bytes;
}

// Each test gets a fixture, and so a directory, of its own. The members are initialised in the
// order they are declared: keyFile needs dir, and newBytes needs contents, so they must stay in
// this order.
class WriteKeyFile : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  const std::string keyFile = dir / "plv_key.dat";
  const KeyFileContents contents = someContents(3.0f);
  const std::string newBytes = keyFileText(contents);
};

TEST_F(WriteKeyFile, CreatesAMissingFileWithTheUsualMode) {
  // The umask belongs to the whole process. It is put back before the first ASSERT, because a
  // failing ASSERT returns at once and would leave 027 in force for later tests. Here 0666 & ~027
  // gives 0640.
  const mode_t previous = ::umask(027);
  const int result = testing::writeKeyFileAt(keyFile, contents).number;
  ::umask(previous);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(readBytes(keyFile), newBytes);
  EXPECT_EQ(modeOf(keyFile) & 07777, 0640u) << "0666 less the umask";
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << "no fresh file left";
}

TEST_F(WriteKeyFile, ReplacesTheContentAndKeepsThePermissionBits) {
  // Every mode here has the owner's write bit, so the save is allowed. 0602 and 0200 are unusual
  // on purpose: a save that gave the new file a common default mode would fail on them.
  for (const mode_t mode : {0600, 0644, 0660, 0602, 0200}) {
    ::unlink(keyFile.c_str());
    writeBytes(keyFile, kOldBytes);
    // chmod is not subject to the umask, while the mode given at creation is. Without this call
    // 0660 or 0602 could silently lose bits before the save even starts.
    ASSERT_EQ(::chmod(keyFile.c_str(), mode), 0);
    ASSERT_EQ(testing::writeKeyFileAt(keyFile, contents).number, 0) << std::oct << mode;
    EXPECT_EQ(readWhateverItsMode(keyFile), newBytes) << std::oct << mode;
    EXPECT_EQ(modeOf(keyFile) & 07777, mode) << std::oct << mode;
  }
}

TEST_F(WriteKeyFile, KeepsTheOwnerAndGroupWhereAllowed) {
  if (::getuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  writeBytes(keyFile, kOldBytes);
  // The test runs as root, so a file newly made by the save would belong to root. The checks below
  // pass only if the owner and group are carried over to the file that takes the old one's place.
  ASSERT_EQ(::chown(keyFile.c_str(), testing::kNobody, testing::kNogroup), 0);
  ASSERT_EQ(testing::writeKeyFileAt(keyFile, contents).number, 0);
  struct stat st {};
  ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testing::kNobody);
  EXPECT_EQ(st.st_gid, testing::kNogroup);
}

TEST_F(WriteKeyFile, AFileNobodyMayWriteIsTheReadOnlyFileAlsoForRoot) {
  // None of these modes has a write bit for anyone (0555 & 0222 is 0). The kernel lets root write
  // such files all the same, so under root the EACCES can only come from a look at the mode
  // itself.
  for (const mode_t mode : {0444, 0400, 0555, 0000}) {
    ::unlink(keyFile.c_str());
    writeBytes(keyFile, kOldBytes);
    ASSERT_EQ(::chmod(keyFile.c_str(), mode), 0);
    EXPECT_EQ(testing::writeKeyFileAt(keyFile, contents), (StoreError{75, EACCES})) << std::oct << mode;
    EXPECT_EQ(readWhateverItsMode(keyFile), kOldBytes) << std::oct << mode;
    EXPECT_EQ(modeOf(keyFile) & 07777, mode) << std::oct << mode;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"});
  }
}

TEST_F(WriteKeyFile, FailsWithoutTheRightToWriteTheFileOrItsDirectory) {
  if (::getuid() != 0) GTEST_SKIP() << "the files of two users are set up as root";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  struct Case {
    mode_t fileMode;
    bool fileIsNobodys;
    mode_t directoryMode;
    const char* why;
  } const cases[] = {
      {0644, false, 0777, "another user's file: replacing it would need only the directory"},
      {0666, true, 0555, "a read-only directory: no fresh file can be made in it"},
  };
  // In the first case nobody owns the directory and could rename a file over the old one, but
  // falls under the last digit of 0644, which allows reading only. In the second nobody may write
  // the file, but 0555 denies even the directory's owner a new entry.
  for (const Case& k : cases) {
    writeBytes(keyFile, kOldBytes);
    ASSERT_EQ(::chmod(keyFile.c_str(), k.fileMode), 0);
    const uid_t owner = k.fileIsNobodys ? testing::kNobody : 0;
    ASSERT_EQ(::chown(keyFile.c_str(), owner, owner == 0 ? 0 : testing::kNogroup), 0);
    ASSERT_EQ(::chown(dir.path().c_str(), testing::kNobody, testing::kNogroup), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), k.directoryMode), 0);
    // The change of user happens in a child, so the test itself stays root and can restore the
    // directory and read the results. 100 marks a failed setup and cannot be mistaken for the
    // expected 75.
    const int result = testing::inChild([&] {
      if (!testing::becomeNobody()) return 100;
      return testing::writeKeyFileAt(keyFile, contents).number;
    });
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    EXPECT_EQ(result, 75) << k.why;
    EXPECT_EQ(readBytes(keyFile), kOldBytes) << k.why;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << k.why;
  }
}

TEST_F(WriteKeyFile, AFullDiskKeepsTheOldFileWhole) {
  writeBytes(keyFile, kOldBytes);
  const int result = testing::inChild([&] {
    // The file size limit stands in for a full disk. SIGXFSZ keeps its default action, which
    // would end the process with the fresh file left behind.
    ::signal(SIGXFSZ, SIG_DFL);
    // The new text has 17 lines and is far longer than 20 bytes, so its write must fail partway.
    // The limit is set in the child only, since a lowered hard limit cannot be raised again
    // without privilege.
    const rlimit small{20, 20};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 100;
    const int error = testing::writeKeyFileAt(keyFile, contents).number;
    // With a null new action, sigaction only reports the current one. This shows whether the save,
    // which has to survive SIGXFSZ, left the process's handling of the signal as it found it.
    struct sigaction after {};
    ::sigaction(SIGXFSZ, nullptr, &after);
    return after.sa_handler == SIG_DFL ? error : 101;  // 101: the default action not given back
  });
  EXPECT_EQ(result, 61) << "a write past the limit is a full disk";
  EXPECT_EQ(readBytes(keyFile), kOldBytes);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << "the fresh file is removed";
}

// A small file system of its own, in a mount namespace of the child's own: filled up, then
// made read-only.
TEST_F(WriteKeyFile, OnAFullOrReadOnlyFileSystemTheOldFileStaysWhole) {
  const std::string disk = dir / "disk";
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const std::string onDisk = disk + "/plv_key.dat";
  constexpr int kNoMountNamespace = 200;
  const int result = testing::inChild([&] {
    // Making every mount private first keeps the tmpfs from spreading to the parent's namespace.
    // The mount goes away with the child, so the parent sees an empty directory again. Where the
    // process lacks the privilege, one of these calls fails and the test is skipped.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tarv-test", disk.c_str(), "tmpfs", 0, "size=8k") != 0) {
      return kNoMountNamespace;
    }
    writeBytes(onDisk, kOldBytes);
    // Fill what is left: the fresh file gets no room.
    writeBytes(disk + "/filler", std::string(64 * 1024, 'x'));
    if (testing::writeKeyFileAt(onDisk, contents).number != 61) return 1;
    if (readBytes(onDisk) != kOldBytes) return 2;
    if (namesIn(disk) != std::set<std::string>{"filler", "plv_key.dat"}) return 3;
    ::unlink((disk + "/filler").c_str());
    // The filler is gone by now, so the fresh file would have room and only the read-only state
    // can stop the save. A result of 4 means that this remount failed, not the save.
    if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 4;
    if (testing::writeKeyFileAt(onDisk, contents).number != 70) return 5;
    if (readBytes(onDisk) != kOldBytes) return 6;
    return 0;
  });
  if (result == kNoMountNamespace) GTEST_SKIP() << "no mount namespace to make a small file system in";
  // 1 the full disk was not error 61, 2 it changed the file, 3 it left its fresh file,
  // 5 the read-only file system was not error 70, 6 it changed the file.
  EXPECT_EQ(result, 0);
}

TEST_F(WriteKeyFile, ALinkStaysALinkAndItsTargetIsReplaced) {
  ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "game").c_str(), 0755), 0);
  writeBytes(dir / "shared/keys.dat", kOldBytes);
  ASSERT_EQ(::chmod((dir / "shared/keys.dat").c_str(), 0640), 0);
  // game/plv_key.dat -> step (relative, in game/) -> ../shared/keys.dat
  ASSERT_EQ(::symlink("step", (dir / "game/plv_key.dat").c_str()), 0);
  // A relative link is resolved from the directory that holds it, not from the current one. A save
  // that took the text of either link as it stands would look for the target in the wrong place.
  ASSERT_EQ(::symlink("../shared/keys.dat", (dir / "game/step").c_str()), 0);

  ASSERT_EQ(testing::writeKeyFileAt(dir / "game/plv_key.dat", contents).number, 0);
  EXPECT_TRUE(S_ISLNK(modeOf(dir / "game/plv_key.dat")));
  EXPECT_TRUE(S_ISLNK(modeOf(dir / "game/step")));
  EXPECT_EQ(readBytes(dir / "shared/keys.dat"), newBytes);
  // The mode has to come from the file at the end of the chain, not from the links. The two
  // listings after this show that no fresh file stays behind in either directory.
  EXPECT_EQ(modeOf(dir / "shared/keys.dat") & 07777, 0640u);
  EXPECT_EQ(namesIn(dir / "shared"), std::set<std::string>{"keys.dat"});
  EXPECT_EQ(namesIn(dir / "game"), (std::set<std::string>{"plv_key.dat", "step"}));
}

TEST_F(WriteKeyFile, ALinkToAMissingFileCreatesIt) {
  // The link's text is relative, so real.dat belongs beside the link. Reading through such a link
  // is error 53, but a save treats the missing target as a file to create.
  ASSERT_EQ(::symlink("real.dat", keyFile.c_str()), 0);
  ASSERT_EQ(testing::writeKeyFileAt(keyFile, contents).number, 0);
  EXPECT_TRUE(S_ISLNK(modeOf(keyFile)));
  EXPECT_EQ(readBytes(dir / "real.dat"), newBytes);
}

TEST_F(WriteKeyFile, RefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkdir((dir / "directory").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "null").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  // A plain open of a FIFO for writing waits until a reader comes, and none ever does here. A save
  // that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  using os::files::kNotARegularFile;
  const testing::Refusal cases[] = {
      {dir / "directory", {75, EISDIR}, "a directory"},
      {dir / "null", {75, kNotARegularFile}, "a link to a device: the device must not be replaced by a file"},
      {dir / "fifo", {75, kNotARegularFile}, "a FIFO"},
      {dir / "loop", {75, ELOOP}, "a link to itself"},
      {dir / "no-such-directory/plv_key.dat", {76, ENOENT}, "the path is not found"},
      {dir / "null/plv_key.dat", {76, ENOTDIR}, "a device where a directory should be"},
  };
  for (const testing::Refusal& k : cases) {
    EXPECT_EQ(testing::writeKeyFileAt(k.path, contents), k.expected) << k.why;
  }
  // Run as root, a save could really rename a regular file over the device. The error number alone
  // would not show that, so the device, the directory and the FIFO are each checked for their type
  // afterwards.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
  EXPECT_TRUE(S_ISDIR(modeOf(dir / "directory")));
  EXPECT_TRUE(S_ISFIFO(modeOf(dir / "fifo")));
}

TEST_F(WriteKeyFile, ANumberWithoutATextIsRefusedBeforeAnythingIsWritten) {
  writeBytes(keyFile, kOldBytes);
  KeyFileContents c = contents;
  // Four good rows come before this one. A save that wrote line by line would already have touched
  // the file when it met the infinity, so the whole text has to be made first.
  c.player1[4].group = std::numeric_limits<float>::infinity();
  EXPECT_EQ(testing::writeKeyFileAt(keyFile, c).number, 6);
  EXPECT_EQ(readBytes(keyFile), kOldBytes);
}

TEST_F(WriteKeyFile, TheCurrentDirectoryRemovedIsPathNotFound) {
  const std::string gone = dir / "gone";
  ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
  const int result = testing::inChild([&] {
    // A process may stay in a directory that has been removed, but no name can be found or made
    // there. A missing file alone would be error 53 on reading; here both calls must give 76. The
    // child keeps the change of directory away from the other tests.
    if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) return 100;
    KeyFileContents c;
    const int read = testing::readKeyFileAt("plv_key.dat", c).number;
    const int written = testing::writeKeyFileAt("plv_key.dat", contents).number;
    return read == 76 && written == 76 ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

// A save cut short at any moment leaves the old or the new content, whole.
TEST_F(WriteKeyFile, AKilledSaveLeavesTheOldOrTheNewFile) {
  const std::string first = keyFileText(someContents(1.0f));
  const std::string second = keyFileText(someContents(2.0f));
  writeBytes(keyFile, first);
  // The fixed seed repeats the same series of delays on each run, though where a kill lands in a
  // save still depends on scheduling. Delays of 0 to 3 ms spread the kills over the steps of a
  // save.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  int sawSecond = 0;
  for (int round = 0; round < 150; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The loop never ends, so the child cannot fall through into the test's own code. It starts
      // with the second content, which differs from what the file holds at first, so finding that
      // content proves that some save was completed.
      for (int i = 0;; ++i) testing::writeKeyFileAt(keyFile, someContents(i % 2 == 0 ? 2.0f : 1.0f));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // waitpid has returned, so the child is dead and the file can no longer change under the read.
    const std::string now = readBytes(keyFile);
    ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    if (now == second) ++sawSecond;
    // A kill between naming the fresh file and renaming it leaves that file behind: clear
    // it for the next round.
    for (const std::string& name : namesIn(dir.path())) {
      if (name != "plv_key.dat") ::unlink((dir / name).c_str());
    }
  }
  EXPECT_GT(sawSecond, 0) << "the child never got a save done: the test proved nothing";
}

// Every signal that asks the process to end waits until the replace is done: no fresh file
// is ever left, and the file is old or new.
TEST_F(WriteKeyFile, AnEndSignalActsOnlyAfterTheReplace) {
  writeBytes(keyFile, keyFileText(someContents(1.0f)));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGIO, SIGRTMIN, SIGRTMAX};
  constexpr int kRounds = 110;
  for (int round = 0; round < kRounds; ++round) {
    // 110 rounds over 11 signals give each signal ten different delays; round 13, for example,
    // takes index 2, SIGHUP.
    const int s = signals[round % std::size(signals)];
    const pid_t pid = ::fork();
    if (pid == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT's default action dumps core
      ::signal(s, SIG_DFL);
      // The default action is set above because a child inherits ignored signals, as SIGHUP is
      // under nohup, and would then never end.
      for (int i = 0;; ++i) testing::writeKeyFileAt(keyFile, someContents(i % 2 == 0 ? 2.0f : 1.0f));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(pid, s);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child has no other way to end, so this proves that a signal held back during a replace
    // is still delivered afterwards and not lost.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == s) << "signal " << s;
    // Unlike after SIGKILL, nothing is cleared between rounds: a single leftover file is a
    // failure.
    ASSERT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << "round " << round << ", signal " << s;
    const std::string now = readBytes(keyFile);
    ASSERT_TRUE(now == keyFileText(someContents(1.0f)) || now == keyFileText(someContents(2.0f)));
  }
}

}  // namespace
}  // namespace tarv::keystore
