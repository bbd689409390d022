#pragma once
// Reading and replacing a key file through the host's file operations: its text as
// key_file_layout.h lays it out.

#include <functional>
#include <string>
#include <string_view>

#include "host/files/file_errors.h"
#include "host/files/file_origin.h"
#include "keyfile/key_bindings.h"

namespace tarv::keyfile {

inline constexpr std::string_view kKeyFileName = "plv_key.dat";

// Where the key file was read from: the save writes through no link that the read did not
// go through, nor through one that now leads elsewhere.
using KeyFileOrigin = host::files::FileOrigin;

// Each returns no error on success, otherwise the error number the tool reports for the
// failure (53 no such file, 62 the file ends early, 6 a number out of range, 75 refused,
// ...) with the system's reason where the system refused.
// `origin`, when given, learns where the file was read from; `into` and `origin` change
// only when the whole file was read.
using host::files::FileError;
FileError readKeyFile(const std::string& path, KeyFileContents& into, KeyFileOrigin* origin = nullptr);
// The same in steps, as the tool loads the file: `origin` is set once the file is open,
// `into` filled in file order as the numbers are read, and `betweenSteps` runs after the
// open and after each line's two numbers, while the file is open.
FileError readKeyFileInSteps(const std::string& path, KeyFileContents& into, KeyFileOrigin& origin,
                             const std::function<void()>& betweenSteps);
// Replaces the file safely: the old content stays whole until the new one is complete.
// `loaded` is where readKeyFile found it; nothing for a file written without reading it.
FileError writeKeyFile(const std::string& path, const KeyFileContents& contents, const KeyFileOrigin* loaded = nullptr);

}  // namespace tarv::keyfile
