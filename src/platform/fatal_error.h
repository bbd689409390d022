#pragma once
// The fatal error report: every failing operation ends the program here.

#include <string_view>

#include "platform/call_site.h"

namespace tarv::platform {

// Writes the report for error n (1-255) with the failure location of `site`, closes what is
// open, waits for a key when input and output are the console, gives the console and the
// keyboard back and ends the run with exit code 0. Never returns.
[[noreturn]] void raiseFatalError(int errorNumber, CallSite site = CallSite::current());

// The Shift-JIS message text of error n, "(ERR=n)" included; the undefined-error text for a
// number without a row.
std::string_view fatalErrorMessage(int errorNumber);

}  // namespace tarv::platform
