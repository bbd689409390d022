#pragma once
// The keys a user names for one binding, made into the binding's group and mask.

#include <string>
#include <variant>
#include <vector>

#include "keyfile/key_bindings.h"

namespace tarv::plvkey::commands {

struct KeyChoiceError {
  std::string message;  // may hold the user's text unescaped
};

// One key, or several keys of one key group (their mask bits together). Unknown names and
// keys of different groups are refused.
std::variant<keyfile::KeyBinding, KeyChoiceError> bindingForKeys(const std::vector<std::string>& names);

}  // namespace tarv::plvkey::commands
