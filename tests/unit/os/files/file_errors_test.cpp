// The error numbers of refusals that no test here can bring about for real.

#include <gtest/gtest.h>

#include <cerrno>

#include "os/files/file_errors.h"

namespace tarv::os::files {
namespace {

// Feeds pairs of a system error and the step that met it to errorNumberOf and checks the number
// that comes back. EINVAL becomes 53 when opening for reading but 75 in a transfer or the rename,
// while EIO stays 57 in both steps tried here.
TEST(FileErrors, ARefusalWithoutARowDependsOnTheStep) {
  struct Case {
    int systemError;
    FileStep step;
    int error;
    const char* why;
  } const cases[] = {
      {EINVAL, FileStep::OpenForReading, 53, "any other refusal to open for reading: file not found"},
      {EINVAL, FileStep::Reading, 75, "any other refusal of a transfer: access refused"},
      {EINVAL, FileStep::Replacing, 75, "any other refusal of the rename: access refused"},
      {EIO, FileStep::Writing, 57, "a device failure"},
      {EIO, FileStep::OpenForReading, 57, "a device failure is no missing file"},
      {ETXTBSY, FileStep::OpenForWriting, 70, "a file in use: a sharing violation"},
      {EWOULDBLOCK, FileStep::Reading, 70, "a lock"},
      {ENXIO, FileStep::OpenForReading, 68, "no such device"},
      {ENOMEM, FileStep::OpenForReading, 7, "no memory"},
  };
  for (const Case& k : cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(errorNumberOf(k.systemError, k.step), k.error) << k.why;
  }
}

}  // namespace
}  // namespace tarv::os::files
