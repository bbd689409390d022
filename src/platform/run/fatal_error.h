#pragma once
// The fatal error report: every failing operation ends the program here.

#include <string>
#include <string_view>

#include "platform/run/call_site.h"
#include "platform/run/program_end.h"

namespace tarv::platform::run {

// What the line on standard error says about a failure besides its error number. Each part
// may be empty; all are plain English or file names the tool chose itself.
struct FailureNote {
  std::string_view subject = {};  // what failed: "plv_key.dat"
  std::string_view reason = {};   // the system's reason; empty: the error number's own meaning
  std::string_view advice = {};   // what the user can do or should know
  // The run's exit code: a failure of its own kind may say more than that the run failed.
  int exitCode = kFailedExitCode;
};

// Writes the report for error n (1-255) with the failure location of `site`, closes what is
// open, waits for a key when input and output are the console, gives the console and the
// keyboard back and ends the run with the note's exit code (1, kFailedExitCode, unless it
// says otherwise) and the line for standard error that `note` adds to. Never returns.
[[noreturn]] void raiseFatalError(int errorNumber, CallSite site = CallSite::current());
[[noreturn]] void raiseFatalError(int errorNumber, const FailureNote& note,
                                  CallSite site = CallSite::current());
// The same at the failure location `at`: the address of an operation of the tool's input
// and output (errors/failing_operations.h).
[[noreturn]] void raiseFatalError(int errorNumber, const FailureNote& note, FailureLocation at);

// The line for standard error: "tarv: SUBJECT: REASON (error N); ADVICE", the reason being
// the error's meaning when the note has none.
std::string failureLine(int errorNumber, const FailureNote& note);

}  // namespace tarv::platform::run
