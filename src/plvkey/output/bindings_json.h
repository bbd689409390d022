#pragma once
// `plvkey show --json`: the key file's bindings for scripts. The keys and their meaning are
// stable and listed in plvkey(1); "format" changes only if they ever change.

#include <string>
#include <string_view>
#include <vector>

#include "keyfile/key_bindings.h"
#include "plvkey/binding_problems.h"
#include "plvkey/emulator_reach.h"

namespace tarv::plvkey::output {

inline constexpr int kJsonFormat = 1;

// One JSON object, UTF-8, ended by a line feed. With `reach`, "emulator" names the player's
// emulator, and each binding's keys carry "hostKeys", the host keys that play each there.
std::string bindingsJson(std::string_view fileName, const keyfile::KeyFileContents& contents,
                         const std::vector<Problem>& problems, const EmulatorReach* reach = nullptr);

}  // namespace tarv::plvkey::output
