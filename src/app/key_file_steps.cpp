#include "app/key_file_steps.h"

#include <string>
#include <string_view>

#include "host/files/file_errors.h"
#include "platform/keyboard/step_boundary.h"
#include "platform/run/fatal_error.h"

namespace tarv::app {

using keyfile::FileError;
using keyfile::kKeyFileName;

void loadKeyFile(keyfile::KeyFileContents& into, keyfile::KeyFileOrigin& origin, platform::CallSite site) {
  // The quit key may take effect between the steps of the load: after the open, after each
  // line's two numbers, after the close.
  const FileError error =
      keyfile::readKeyFileInSteps(std::string(kKeyFileName), into, origin, [] { platform::pollEvents(); });
  // The file is closed by now, so the report starts with nothing open.
  if (error) {
    const std::string_view advice = error.number == 53 ? "'plvkey init' writes the default layout" : "";
    platform::raiseFatalError(error.number, {kKeyFileName, host::files::reasonText(error.reason), advice},
                              site);
  }
  platform::pollEvents();
}

void saveKeyFile(const keyfile::KeyFileContents& contents, const keyfile::KeyFileOrigin& loaded,
                 platform::CallSite site) {
  if (const FileError error = keyfile::writeKeyFile(std::string(kKeyFileName), contents, &loaded)) {
    platform::raiseFatalError(
        error.number,
        {kKeyFileName, host::files::reasonText(error.reason), "not saved: the file holds what it held before"},
        site);
  }
}

}  // namespace tarv::app
