// The printer stand-in writing to real files, pipes and paths that cannot be written.

#include "host/printer/printer_device.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarv::testing {
namespace {

namespace fs = std::filesystem;
using host::printer::PrinterDevice;

// The span only borrows the characters, so what s views must outlive it; the literals passed here
// do.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Binary mode keeps CR, LF and NUL as stored. A file that cannot be opened reads as an empty
// string.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class PrinterDeviceTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir;
};

TEST_F(PrinterDeviceTest, WritesBytesAsGivenAndAppends) {
  const std::string out = dir / "printer.out";
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the printer writes to it.
    std::ofstream(out, std::ios::binary) << "earlier\n";
  }
  PrinterDevice printer(out);
  EXPECT_TRUE(printer.write(bytes("ab\r\n")));
  // The length is given because the last byte is NUL: built from the literal alone, the view would
  // stop after two bytes.
  EXPECT_TRUE(printer.write(bytes(std::string_view("\x82\xa0\x00", 3))));
  EXPECT_EQ(contents(out), std::string("earlier\nab\r\n\x82\xa0\x00", 15))
      << "appended after what was there, every byte unchanged, none added";
}

TEST_F(PrinterDeviceTest, CreatesANewFileForItsOwnerOnly) {
  const std::string out = dir / "new.out";
  // With the mask cleared, the mode checked below is the one the printer asked for; under a mask
  // of 077 even 0666 would come out as 0600.
  const mode_t old = umask(0);
  PrinterDevice printer(out);
  const bool ok = printer.write(bytes("x"));
  // Put back before the assertion, which returns from the test when it fails.
  umask(old);
  ASSERT_TRUE(ok);
  struct stat st{};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "printed text may be private: no one else may read it";
}

TEST_F(PrinterDeviceTest, NothingToWriteOpensNothing) {
  const fs::path out = dir / "unused.out";
  PrinterDevice printer(out);
  EXPECT_TRUE(printer.write({}));
  EXPECT_FALSE(fs::exists(out)) << "an empty write creates no file";
}

TEST_F(PrinterDeviceTest, FailsWhereNothingCanBeWritten) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    const char* why;
  };
  const Case cases[] = {
      {dir / "missing/printer.out", "its folder does not exist"},
      {dir.path(), "a folder is no printer"},
      {fifo, "a pipe nobody reads: fails at once instead of waiting for a reader"},
      {"/dev/full", "a device that is full"},
  };
  for (const Case& c : cases) {
    PrinterDevice printer(c.path.string());
    EXPECT_FALSE(printer.write(bytes("x"))) << c.path << ": " << c.why;
  }
}

TEST_F(PrinterDeviceTest, AReaderThatGoesAwayFailsTheWriteAndNotTheProcess) {
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // Opening this path gives the printer its own way into the same pipe. The test's pipes[1] stays
  // open until after the second write, since the path names that descriptor.
  const std::string path = "/proc/self/fd/" + std::to_string(pipes[1]);
  PrinterDevice printer(path);
  ASSERT_TRUE(printer.write(bytes("first"))) << "someone reads: the write goes through";
  close(pipes[0]);
  EXPECT_FALSE(printer.write(bytes("second"))) << "the reader is gone: the write fails";
  close(pipes[1]);
  // A SIGPIPE that was merely blocked would still be pending here and could end the process once
  // unblocked.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the SIGPIPE the write raised was taken back";
  // Reaching this line at all means SIGPIPE did not end the process.
}

TEST_F(PrinterDeviceTest, DestinationComesFromTheEnvironment) {
  const char* saved = std::getenv(PrinterDevice::kEnvironmentVariable);
  // Copied because the setenv calls below may invalidate the pointer getenv returned.
  const std::string restore = saved ? saved : "";
  setenv(PrinterDevice::kEnvironmentVariable, (dir / "env.out").c_str(), 1);
  EXPECT_EQ(PrinterDevice().path(), dir / "env.out");
  setenv(PrinterDevice::kEnvironmentVariable, "", 1);
  EXPECT_EQ(PrinterDevice().path(), "/dev/lp0") << "empty is unset";
  unsetenv(PrinterDevice::kEnvironmentVariable);
  EXPECT_EQ(PrinterDevice().path(), "/dev/lp0");
  // A variable that was unset at the start is already unset by now.
  if (saved) setenv(PrinterDevice::kEnvironmentVariable, restore.c_str(), 1);
}

}  // namespace
}  // namespace tarv::testing
