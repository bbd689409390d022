#pragma once
// The exit codes of plvkey; scripts rely on them, and plvkey(1) lists them.

namespace tarv::plvkey {

enum ExitCode : int {
  kExitOk = 0,
  kExitProblems = 1,     // check (or set's conflict check) found problems in the bindings
  kExitUsage = 2,        // the command line was wrong; nothing was read or written
  kExitFileError = 3,    // the key file could not be read or written
  kExitFileExists = 4,   // init: the key file exists and --force was not given
  kExitOutputError = 5,  // the output (standard output, show's picture) could not be written
  kExitInternal = 70,    // a failure of plvkey itself, a defect
  kExitNoMemory = 71,    // the system gave plvkey too little memory (a limit such as ulimit -v)
};

// What plvkey says when it runs out of memory; no allocation is needed to say it.
inline constexpr char kNoMemoryMessage[] = "plvkey: not enough memory (a limit such as ulimit -v may be too low)\n";

}  // namespace tarv::plvkey
