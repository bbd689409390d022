#pragma once
// The tool's load and save of the key file "plv_key.dat" in the current directory. A
// failure ends the program with the fatal error report, located at `site`.

#include "keyfile/key_file.h"
#include "platform/run/call_site.h"

namespace tarv::app {

// Fills `into` and `origin` (where the path led), which the save then holds the file's path
// to. The quit key may take effect between the load's steps.
void loadKeyFile(keyfile::KeyFileContents& into, keyfile::KeyFileOrigin& origin,
                 platform::CallSite site = platform::CallSite::current());
// One step: no event is acted on until the key file has been replaced.
void saveKeyFile(const keyfile::KeyFileContents& contents, const keyfile::KeyFileOrigin& loaded,
                 platform::CallSite site = platform::CallSite::current());

}  // namespace tarv::app
