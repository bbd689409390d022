#pragma once
// The one line the tool writes to standard error, after the terminal has been given back.

#include <string_view>

namespace tarv::os::posix {

// Writes `line` and a line end to standard error. A standard error that is closed or a
// pipe nobody reads is no failure of its own: the line is lost, and the process is not
// ended by SIGPIPE (it is about to end with its own exit code).
void writeStandardErrorLine(std::string_view line);

}  // namespace tarv::os::posix
