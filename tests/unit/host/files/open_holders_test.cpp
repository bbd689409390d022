// Who else has an image open: another process holding it is named, by its pid and its
// name as the kernel keeps it, and this process itself never is.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/image_file.h"
#include "host/files/open_holders.h"
#include "support/scratch_directory.h"

namespace tarv::host::files {
namespace {

using testing::ScratchDirectory;

void send(int fd) {
  const char c = 'x';
  if (::write(fd, &c, 1) != 1) std::abort();
}
void await(int fd) {
  char c = 0;
  if (::read(fd, &c, 1) != 1) ::_exit(0);  // the test has gone
}

// A child process named `name` that holds `path` open, and nothing else the test holds,
// until it is told to close it; then waits to be told to end.
class Holder {
 public:
  Holder(const std::string& path, const char* name) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != toChild[0] && fd != fromChild[1]) ::close(fd);
      }
      ::prctl(PR_SET_NAME, name);
      const int fd = ::open(path.c_str(), O_RDONLY);
      send(fromChild[1]);
      await(toChild[0]);
      ::close(fd);
      send(fromChild[1]);
      await(toChild[0]);
      ::_exit(0);
    }
    toChild_ = toChild[1];
    fromChild_ = fromChild[0];
    ::close(toChild[0]);
    ::close(fromChild[1]);
    waitForChild();
  }
  ~Holder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(toChild_);
    ::close(fromChild_);
  }
  int pid() const { return pid_; }
  // Returns once the child has closed the file.
  void closeIt() {
    send(toChild_);
    waitForChild();
  }

 private:
  void waitForChild() {
    char c = 0;
    ASSERT_EQ(::read(fromChild_, &c, 1), 1);
  }
  int pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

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

TEST(OpenHolders, AProcessNameReachesNoTerminalAsControlBytes) {
  ScratchDirectory dir;
  const std::string path = dir.write("disk.hdm", "data");
  Holder holder(path, "emu\x1b[2J\x7f");
  EXPECT_EQ(processesHolding(identityOf(path)), (std::vector<FileHolder>{{holder.pid(), "emu?[2J?"}}));
}

}  // namespace
}  // namespace tarv::host::files
