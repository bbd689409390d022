#pragma once
// Reads and writes on file descriptors that survive signals: EINTR is retried, a short
// write is continued. Once the run is ending (an end signal came: SignalWatch::ending), a
// write waits no longer for a descriptor that takes nothing (a full pipe nobody reads, a
// stalled terminal) than the ending's moment, SignalWatch::kEndingWrites for all writes
// together; what it did not take by then is dropped. And the line on standard error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarv::os::posix {

// Writes all of `bytes`; false when the descriptor failed (hung-up terminal, closed pipe)
// or, while the run is ending, took no more within the ending's moment.
bool writeAll(int fd, std::span<const std::uint8_t> bytes);
bool writeAll(int fd, std::string_view bytes);

// Reads what is there, up to `buffer.size()` bytes. >0: bytes read; 0: end of input;
// -1: would block; -2: the descriptor failed.
long readSome(int fd, std::span<std::uint8_t> buffer);

// The one line the tool writes to standard error, after the terminal has been given back:
// `line` and a line end. A standard error that is closed or a pipe nobody reads is no
// failure of its own: the line is lost, and the process is not ended by SIGPIPE (it is
// about to end with its own exit code).
void writeStandardErrorLine(std::string_view line);

}  // namespace tarv::os::posix
