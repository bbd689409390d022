// The error numbers of refusals that no test here can bring about for real.

#include <gtest/gtest.h>

#include <cerrno>

#include "os/files/file_errors.h"

namespace tarv::os::files {
namespace {

TEST(FileErrors, ARefusalWithoutARowDependsOnTheOperation) {
  struct Case {
    int systemError;
    Operation operation;
    int error;
    const char* why;
  } const cases[] = {
      {EINVAL, Operation::kOpenKeyFile, 53, "any other refusal to open for reading: file not found"},
      {EINVAL, Operation::kOpenImage, 53, "the image's open for reading too"},
      {EINVAL, Operation::kReadKeyFile, 75, "any other refusal of a transfer: access refused"},
      {EINVAL, Operation::kRename, 75, "any other refusal of the rename: access refused"},
      {EINVAL, Operation::kOpenImageToWrite, 75, "any other refusal of an open for writing"},
      {EIO, Operation::kWriteNewFile, 57, "a device failure"},
      {EIO, Operation::kOpenKeyFile, 57, "a device failure is no missing file"},
      {ETXTBSY, Operation::kOpenNameless, 70, "a file in use: a sharing violation"},
      {EWOULDBLOCK, Operation::kReadKeyFile, 70, "a lock"},
      {ENXIO, Operation::kOpenKeyFile, 68, "no such device"},
      {ENOMEM, Operation::kOpenKeyFile, 7, "no memory"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(errorNumberOf(k.systemError, k.operation), k.error) << k.why;
  }
}

}  // namespace
}  // namespace tarv::os::files
