#pragma once
// Other programs' settings files (the emulators' config files, tarv's own), read whole and
// only read: a regular file (or a link to one), walked as the key file is, at most kLimit
// bytes, so that a FIFO, a device or a huge file can neither block nor exhaust the tool. And
// the look of a folder for such files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarv::os::files {

struct SettingsFile {
  enum class State { Read, Missing, Refused };
  State state = State::Missing;
  std::string text;    // Read: the file's bytes
  std::string reason;  // Refused: why, in English ("Permission denied", "not a regular file")
};

inline constexpr std::size_t kSettingsFileLimit = 1 << 20;
SettingsFile readSettingsFile(const std::string& path, std::size_t limit = kSettingsFileLimit);

// Whether `path` names anything (a stat that succeeds).
bool pathExists(const std::string& path);
// The names of the regular files in `directory`, sorted; none when it cannot be read.
std::vector<std::string> regularFilesIn(const std::string& directory);
// When the file was last modified, in nanoseconds since the epoch; nothing when it is not there.
std::optional<std::int64_t> modifiedAt(const std::string& path);

}  // namespace tarv::os::files
