#pragma once
// Reading and replacing the key file "plv_key.dat".

#include <string>
#include <string_view>

#include "keyfile/key_bindings.h"
#include "platform/call_site.h"

namespace tarv::keyfile {

inline constexpr std::string_view kKeyFileName = "plv_key.dat";

// --- for any caller (the tool and the plvkey command) ------------------------------------
// Each returns 0 on success, otherwise the error number the tool reports for the failure
// (53 no such file, 62 the file ends early, 6 a number out of range, 75 refused, ...).
int readKeyFile(const std::string& path, KeyFileContents& into);
// Replaces the file safely: the old content stays whole until the new one is complete.
int writeKeyFile(const std::string& path, const KeyFileContents& contents);

// --- the tool's own steps ------------------------------------------------------------------
// The tool's load and save of kKeyFileName in the current directory: a failure ends the
// program with the fatal error report, located at `site`.
void loadKeyFile(KeyFileContents& into, platform::CallSite site = platform::CallSite::current());
void saveKeyFile(const KeyFileContents& contents,
                 platform::CallSite site = platform::CallSite::current());

}  // namespace tarv::keyfile
