#pragma once
// Where a path led when the key file was read: the file, the directory that holds it and
// whether a symbolic link was followed on the way. The save compares it with where the
// path leads then, so that it never writes through a link the read did not go through.

#include <cstdint>
#include <string>

namespace tarv::os::files {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileOrigin {
  // False when the read could not tell where the path led (it changed while the file was
  // opened, or a link on the way is one the save would not follow): then the save follows
  // no link at all.
  bool known = false;
  bool throughLink = false;
  FileIdentity directory;  // the directory that holds the file
  std::string name;        // the file's name in it
  FileIdentity file;
};

}  // namespace tarv::os::files
