#pragma once
// The fresh file that a replace writes before it takes the old file's place.
//
// Where the file system allows, it has no name while it is written (O_TMPFILE), so that a
// process killed meanwhile leaves nothing behind; it is linked under a fresh name only for
// the rename. Elsewhere it is created under that fresh name from the start: a hidden name
// made of the file's own name and sixteen random hexadecimal digits,
// ".plv_key.dat.0123456789abcdef". What a killed replace left under such a name is
// removed by a later one.

#include <sys/types.h>

#include <chrono>
#include <string>

#include "os/files/file_descriptor.h"
#include "os/files/file_errors.h"

namespace tarv::os::files {

class FreshFile {
 public:
  // The error number create() and takePlace() return when a nameless file cannot be had or
  // cannot be given a name: the caller starts again with a named one.
  static constexpr int kNamelessRefused = -1;

  FreshFile() = default;
  ~FreshFile();
  FreshFile(const FreshFile&) = delete;
  FreshFile& operator=(const FreshFile&) = delete;

  // Creates the fresh file in `directory`, for the file `name` there, with `mode` (less the
  // umask): nameless, or named when `nameless` is false. No error, kNamelessRefused, or the
  // refusal.
  FileError create(int directory, const std::string& name, mode_t mode, bool nameless);
  int fd() const { return file_.get(); }

  // Closes the fresh file and renames it over `name`: no error, kNamelessRefused, or the
  // failure. Until it succeeds the old file is as it was, and a fresh name
  // that was made is removed when this object goes.
  FileError takePlace();

 private:
  FileError linkUnderFreshName();

  int directory_ = -1;
  std::string name_;
  FileDescriptor file_;
  std::string freshName_;  // empty while the file has no name
};

// Removes from `directory` what killed replaces of the file `name` left behind: regular
// files under a fresh name of that file that belong to this process's user, have no other
// name, and were last written longer ago than `olderThan`.
void removeStaleFreshFiles(int directory, const std::string& name,
                           std::chrono::seconds olderThan = std::chrono::minutes(5));

// Whether `candidate` is a fresh name made for the file `name`.
bool isFreshNameOf(const std::string& candidate, const std::string& name);

}  // namespace tarv::os::files
