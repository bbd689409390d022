// The fresh file a save writes: nameless while it is written, so that a kill leaves nothing
// behind; named only for the rename; and what killed saves left behind is removed by the next
// save, but only what is surely theirs.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <thread>

#include "keyfile/key_file_layout.h"
#include "os/files/fresh_file.h"
#include "support/key_file_at.h"
#include "support/scratch_directory.h"

namespace tarv::keyfile {
namespace {

using os::files::FreshFile;
using os::files::isFreshNameOf;
using testing::namesIn;
using testing::readBytes;
using testing::ScratchDirectory;
using testing::writeBytes;

// Checks the fresh file from two sides: by stopping a child process that saves without pause, and
// by working on a scratch directory directly. For the first, SavingProcess halts the child at
// varying moments and reads its open files and held-back signals from /proc; the tests gather many
// such stops, since one alone may fall anywhere in a save. For the second, the tests create a
// FreshFile or run one whole save, then compare the names left in the directory.
KeyFileContents someContents(float seed) {
  KeyFileContents c;
  c.spacer = seed;
  c.player2[3] = {seed, 2.0f * seed};
  return c;
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A process that saves over and over, stopped at random moments and looked at: the files it
// has open in the key file's directory, and the signals it holds back.
class SavingProcess {
 public:
  struct Stop {
    int nameless = 0;  // fresh files open without a name
    int named = 0;     // fresh files open under a fresh name: a kill now would leave them
    std::uint64_t blocked = 0;  // the signals held back, bit n-1 for signal n
  };

  // The key file is written before the fork, so the child's first save already has a file to
  // replace. The child never leaves its loop, and so never returns into the test runner; only the
  // destructor's SIGKILL ends it.
  explicit SavingProcess(const ScratchDirectory& dir) : dir_(dir) {
    const std::string keyFile = dir / "plv_key.dat";
    writeBytes(keyFile, keyFileText(someContents(1.0f)));
    pid_ = ::fork();
    if (pid_ == 0) {
      for (int i = 0;; ++i) testing::writeKeyFileAt(keyFile, someContents(i % 2 == 0 ? 2.0f : 1.0f));
    }
  }
  // SIGKILL also ends a stopped child, and the wait makes sure it is gone before the directory,
  // which is declared earlier in each test, is destroyed.
  ~SavingProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  Stop stopAndLook() {
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds_(random_)));
    ::kill(pid_, SIGSTOP);
    // kill returns before the child has surely halted. With WUNTRACED the wait ends once it has
    // stopped, so what is read from /proc below belongs to one moment.
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
    Stop stop;
    const std::string proc = "/proc/" + std::to_string(pid_);
    for (const std::string& fd : namesIn(proc + "/fd")) {
      char target[4096];
      // readlink writes no terminating zero, so the string is built from the length it returns.
      const ssize_t n = ::readlink((proc + "/fd/" + fd).c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      const std::string t(target, static_cast<std::size_t>(n));
      // The slash leaves out a descriptor of the directory itself, and files in a directory whose
      // name merely begins the same way.
      if (t.rfind(dir_.path() + "/", 0) != 0) continue;
      // Linux shows a file opened with O_TMPFILE as its directory, then "/#" with the inode
      // number, then " (deleted)".
      if (t.find("/#") != std::string::npos && t.ends_with(" (deleted)")) ++stop.nameless;
      if (isFreshNameOf(baseName(t), "plv_key.dat")) ++stop.named;
    }
    std::istringstream lines(readBytes(proc + "/status"));
    for (std::string line; std::getline(lines, line);) {
      // The mask is hexadecimal and stoull skips the tab before it. A value of 4000 has only bit
      // 14 set, which means signal 15, SIGTERM, is held back.
      if (line.rfind("SigBlk:", 0) == 0) stop.blocked = std::stoull(line.substr(7), nullptr, 16);
    }
    ::kill(pid_, SIGCONT);
    return stop;
  }

 private:
  // A reference, so the directory has to outlive this object.
  const ScratchDirectory& dir_;
  pid_t pid_ = -1;
  std::mt19937 random_{5};
  std::uniform_int_distribution<int> delayMicroseconds_{0, 2000};
};

TEST(FreshFile, HasNoNameWhileItIsWrittenAndFlushed) {
  ScratchDirectory dir;
  SavingProcess saving(dir);
  int nameless = 0;
  int named = 0;
  for (int sample = 0; sample < 300; ++sample) {
    const SavingProcess::Stop stop = saving.stopAndLook();
    nameless += stop.nameless;
    named += stop.named;
  }
  EXPECT_GT(nameless, 0) << "no stop caught a fresh file without a name";
  // The count of named ones need not be zero: a stop may fall between the naming and the rename.
  // It only has to be the rarer case.
  EXPECT_LT(named, nameless) << "the fresh file had a name for much of the save: " << named << " stops with a name, "
                             << nameless << " without";
}

TEST(FreshFile, WhileItIsOpenEverySignalThatAsksForTheEndWaits) {
  ScratchDirectory dir;
  SavingProcess saving(dir);
  const int endSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGIO, SIGRTMIN, SIGRTMAX};
  int inSave = 0;
  for (int sample = 0; sample < 100; ++sample) {
    const SavingProcess::Stop stop = saving.stopAndLook();
    // Between two saves no fresh file is open, and the mask then says nothing about the rule
    // tested here.
    if (stop.nameless + stop.named == 0) continue;
    ++inSave;
    for (const int s : endSignals) {
      // Signal n is bit n-1, so even signal 64 fits the 64-bit mask.
      EXPECT_NE(stop.blocked & (std::uint64_t{1} << (s - 1)), 0u) << "signal " << s << " not held back";
    }
    EXPECT_EQ(stop.blocked & (std::uint64_t{1} << (SIGXCPU - 1)), 0u) << "a fault signal is never held back";
  }
  EXPECT_GT(inSave, 0) << "no stop caught a save with its fresh file open";
}

TEST(FreshFile, ANamedOneIsRemovedUnlessItTookThePlace) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", "old");
  const int directory = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  {
    FreshFile fresh;
    ASSERT_EQ(fresh.create(directory, "plv_key.dat", 0600, false).number, 0);
    const std::set<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    // The set is sorted and '.' comes before 'p', so the fresh name is the first of the two.
    EXPECT_TRUE(isFreshNameOf(*names.begin(), "plv_key.dat")) << *names.begin();
  }
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"}) << "given up: removed";
  {
    FreshFile fresh;
    ASSERT_EQ(fresh.create(directory, "plv_key.dat", 0600, false).number, 0);
    ASSERT_EQ(::write(fresh.fd(), "new", 3), 3);
    // After this the destructor at the end of the block must leave the file alone, as it now bears
    // the key file's name.
    ASSERT_EQ(fresh.takePlace().number, 0);
  }
  EXPECT_EQ(readBytes(dir / "plv_key.dat"), "new");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plv_key.dat"});
  ::close(directory);
}

TEST(FreshFile, WhatKilledSavesLeftIsRemovedByTheNextSave) {
  ScratchDirectory dir;
  writeBytes(dir / "plv_key.dat", "old");
  const bool root = ::geteuid() == 0;
  // Sets both the access and the modification time back: 60 minutes puts them 3600 seconds before
  // now.
  const auto make = [&](const std::string& name, int minutesOld) {
    writeBytes(dir / name, "left behind");
    const timespec times[2] = {{::time(nullptr) - minutesOld * 60, 0}, {::time(nullptr) - minutesOld * 60, 0}};
    ::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
  };
  struct Case {
    std::string name;
    bool removed;
    const char* why;
  } const cases[] = {
      {".plv_key.dat.0123456789abcdef", true, "ours, an hour old"},
      {".plv_key.dat.00000000000000ff", false, "ours, written a minute ago: a save may be about to rename it"},
      {".plv_key.dat.0123456789ABCDEF", false, "not our pattern: upper-case digits"},
      {".plv_key.dat.0123456789abcde", false, "not our pattern: fifteen digits"},
      {".other.dat.0123456789abcdef", false, "the fresh name of another file"},
      {".plv_key.dat.1111111111111111", false, "another user's"},
      {".plv_key.dat.2222222222222222", false, "a second name of another file"},
  };
  // All but one are made an hour old, so where one of those stays, its age cannot be the reason.
  for (const Case& k : cases) make(k.name, k.name == ".plv_key.dat.00000000000000ff" ? 1 : 60);
  if (root) {
    ASSERT_EQ(::chown((dir / ".plv_key.dat.1111111111111111").c_str(), testing::kNobody, testing::kNogroup), 0);
  }
  // The second link raises the link count to 2. Name, age and owner still match a leftover, so the
  // count is what sets this file apart.
  ASSERT_EQ(::link((dir / ".plv_key.dat.2222222222222222").c_str(), (dir / "kept").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / ".plv_key.dat.3333333333333333").c_str(), 0700), 0);

  ASSERT_EQ(testing::writeKeyFileAt(dir / "plv_key.dat", someContents(3.0f)).number, 0);
  const std::set<std::string> names = namesIn(dir.path());
  for (const Case& k : cases) {
    // Without root the chown above was skipped, and the file is an ordinary leftover of this user.
    if (!root && k.name == ".plv_key.dat.1111111111111111") continue;  // not another user's then
    EXPECT_EQ(names.count(k.name) == 0, k.removed) << k.why;
  }
  EXPECT_EQ(names.count(".plv_key.dat.3333333333333333"), 1u) << "a directory is left alone";
  EXPECT_EQ(readBytes(dir / "plv_key.dat"), keyFileText(someContents(3.0f)));
}

}  // namespace
}  // namespace tarv::keyfile
