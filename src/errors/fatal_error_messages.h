#pragma once
// What each error number means: the Shift-JIS text the fatal error report shows, and the
// same in English for the line on standard error. The tool's report and the plvkey command
// show the same texts for the same failures.

#include <string_view>

namespace tarv::errors {

// The Shift-JIS message text of error n, "(ERR=n)" included; the undefined-error text for a
// number without a row.
std::string_view fatalErrorMessage(int errorNumber);

// What error n means, in English ("file not found").
std::string_view fatalErrorMeaning(int errorNumber);

}  // namespace tarv::errors
