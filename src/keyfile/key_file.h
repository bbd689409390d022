#pragma once
// Reading and replacing the key file "plv_key.dat".

#include <string>
#include <string_view>

#include "host/files/file_errors.h"
#include "host/files/file_origin.h"
#include "keyfile/key_bindings.h"
#include "platform/run/call_site.h"

namespace tarv::keyfile {

inline constexpr std::string_view kKeyFileName = "plv_key.dat";

// Where the key file was read from: the save writes through no link that the read did not
// go through, nor through one that now leads elsewhere.
using KeyFileOrigin = host::files::FileOrigin;

// --- for any caller (the tool and the plvkey command) ------------------------------------
// Each returns no error on success, otherwise the error number the tool reports for the
// failure (53 no such file, 62 the file ends early, 6 a number out of range, 75 refused,
// ...) with the system's reason where the system refused.
// `origin`, when given, learns where the file was read from.
using host::files::FileError;
FileError readKeyFile(const std::string& path, KeyFileContents& into, KeyFileOrigin* origin = nullptr);
// Replaces the file safely: the old content stays whole until the new one is complete.
// `loaded` is where readKeyFile found it; nothing for a file written without reading it.
FileError writeKeyFile(const std::string& path, const KeyFileContents& contents, const KeyFileOrigin* loaded = nullptr);

// --- the tool's own steps ------------------------------------------------------------------
// The tool's load and save of kKeyFileName in the current directory: a failure ends the
// program with the fatal error report, located at `site`. The load fills `origin`, which
// the save then holds the file's path to.
void loadKeyFile(KeyFileContents& into, KeyFileOrigin& origin,
                 platform::CallSite site = platform::CallSite::current());
void saveKeyFile(const KeyFileContents& contents, const KeyFileOrigin& loaded,
                 platform::CallSite site = platform::CallSite::current());

}  // namespace tarv::keyfile
