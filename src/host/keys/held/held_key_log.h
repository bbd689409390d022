#pragma once
// The log that TARV_LOG names: a few lines on which held-key source was chosen and why.
// The tool itself logs nothing and its screens stay as they are; a log that cannot be
// opened or written is simply not kept.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::host::keys::held {

// Text from outside (an environment variable, a device's name) as the log shows it:
// printable ASCII as it is, any other byte as \xNN, cut short after 40 bytes, so nothing
// can put control bytes or a flood into the file.
std::string shownInLog(std::string_view text);

class HeldKeyLog {
 public:
  // No log when `path` is nothing. The file is opened for appending, created readable and
  // writable by its owner only when it is new.
  explicit HeldKeyLog(const std::optional<std::string>& path);
  ~HeldKeyLog();
  HeldKeyLog(const HeldKeyLog&) = delete;
  HeldKeyLog& operator=(const HeldKeyLog&) = delete;

  bool open() const { return fd_ >= 0; }
  // One line, "tarv[pid]: held keys: " and the text.
  void write(std::string_view text);

 private:
  int fd_ = -1;
};

}  // namespace tarv::host::keys::held
