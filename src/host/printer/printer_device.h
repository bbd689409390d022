#pragma once
// The standard printer device (DOS handle 4) on Linux: the file or device the environment
// variable TARV_PRINTER names, /dev/lp0 when it is unset or empty. Opened on the first write
// that has bytes to write, for appending; a new regular file is created readable and
// writable by its owner only. Bytes are written as given.

#include <cstdint>
#include <span>
#include <string>

namespace tarv::host::printer {

class PrinterDevice {
 public:
  static constexpr const char* kEnvironmentVariable = "TARV_PRINTER";
  static constexpr const char* kDefaultPath = "/dev/lp0";

  // The destination from the environment.
  PrinterDevice();
  // An explicit destination (tests).
  explicit PrinterDevice(std::string path);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Writes all of `bytes`, retrying short and interrupted writes; false on any failure
  // (the destination cannot be opened, a device with nobody reading, a full disk).
  bool write(std::span<const std::uint8_t> bytes);

  const std::string& path() const { return path_; }

 private:
  bool open();

  std::string path_;
  int fd_ = -1;
};

}  // namespace tarv::host::printer
