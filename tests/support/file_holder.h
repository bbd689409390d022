#pragma once
// Another process that holds a file open, as an emulator holds the disk image in its
// drive: for the tests of who holds an image, and of what is refused while one does.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tarv::testing {

namespace holder_pipe {

inline void send(int fd) {
  const char c = 'x';
  if (::write(fd, &c, 1) != 1) std::abort();
}
inline void await(int fd) {
  char c = 0;
  if (::read(fd, &c, 1) != 1) ::_exit(0);  // the test has gone
}

}  // namespace holder_pipe

// A child process named `name` that holds `path` open, and nothing else the test holds,
// until it is told to close it; then waits to be told to end. A `Mapped` holder maps the
// file's first page and closes its descriptor, as an emulator may keep a disk.
class Holder {
 public:
  enum class Way { Open, Mapped };
  Holder(const std::string& path, const char* name, Way way = Way::Open) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != toChild[0] && fd != fromChild[1]) ::close(fd);
      }
      ::prctl(PR_SET_NAME, name);
      int fd = ::open(path.c_str(), O_RDONLY);
      void* map = MAP_FAILED;
      if (way == Way::Mapped) {
        map = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED) std::abort();
        ::close(fd);
        fd = -1;
      }
      holder_pipe::send(fromChild[1]);
      holder_pipe::await(toChild[0]);
      if (fd >= 0) ::close(fd);
      if (map != MAP_FAILED) ::munmap(map, 4096);
      holder_pipe::send(fromChild[1]);
      holder_pipe::await(toChild[0]);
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
    holder_pipe::send(toChild_);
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

}  // namespace tarv::testing
