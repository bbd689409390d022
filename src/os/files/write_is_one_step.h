#pragma once
// A write of the key file as one step: for the life of the object the signals that ask the
// process to end are held back, so that they act once the write is done; and SIGXFSZ, so
// that a write beyond the file size limit fails as a full disk does instead of ending the
// process (os/posix/file_size_signal.h). The fault signals are not held: a process that
// faults cannot go on, and every write of the key file leaves the old content whole until
// its one switch.

#include <memory>

namespace tarv::os::files {

class WriteIsOneStep {
 public:
  WriteIsOneStep();
  ~WriteIsOneStep();
  WriteIsOneStep(const WriteIsOneStep&) = delete;
  WriteIsOneStep& operator=(const WriteIsOneStep&) = delete;

 private:
  struct PreviousMask;
  std::unique_ptr<PreviousMask> previous_;  // none when the signals could not be held
};

}  // namespace tarv::os::files
