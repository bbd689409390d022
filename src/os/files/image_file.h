#pragma once
// A disk image file, its bytes read and written in place at any offset: opened read-only
// to read it, read-write to change it, as the file's own permissions allow.

#include <cstdint>
#include <span>
#include <string>

#include "os/files/file_descriptor.h"
#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::files {

class ImageFile {
 public:
  enum class Access { Read, ReadWrite };

  // Opens the regular file at `path`: no error, or the refusal (53 missing, 76 a missing
  // directory, 75 a directory, device, FIFO or socket, refused without opening it).
  // For ReadWrite, also refused with 75 when this process may not write it, and when
  // nobody may (no write bit in its mode, the read-only attribute's stand-in, also for
  // root); 70 on a read-only file system. For both, the path is followed as the key file's
  // read and replace follow it (walkPath): a link in a sticky directory that anyone may
  // write only by the kernel's rule for such links, else 75.
  FileError open(const std::string& path, Access access);
  void close() { fd_.reset(); }
  bool isOpen() const { return fd_.valid(); }

  std::uint64_t size() const { return size_; }
  // The device and inode of the open file, to find who else holds it (os/holders/open_holders.h).
  FileIdentity identity() const { return identity_; }
  // Whether this open is the file's only one on the machine, in any process: the kernel
  // grants a write lease then alone. The lease is given back at once, before anyone
  // opening the file meanwhile has waited more than a moment (its break signal is one
  // that does nothing). False also where the kernel does not say: a file of another
  // user's (for a user without CAP_LEASE), a file system without leases.
  bool openedOnlyHere() const;

  // Exactly into.size() bytes from `offset`: no error, or 57 for a file that ends sooner,
  // and what the table says for a refused read.
  FileError readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;
  // All of `bytes` at `offset`: no error, or the refusal (75 on a file opened to be read).
  FileError writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;
  // Returns once the data written are on the disk (fdatasync).
  FileError flush() const;

 private:
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
  FileIdentity identity_;
};

}  // namespace tarv::os::files
