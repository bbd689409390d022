#pragma once
// Which PC-9801 keys one stored binding names. A binding is a key group and a mask; a mask
// with several bits names several keys of the group (the keys held together when it was
// captured). The key file may hold any number, so a binding may also name nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "keyfile/key_bindings.h"
#include "machine/key_codes.h"

namespace tarv::plvkey {

struct BindingKeys {
  bool wholeGroup = false;  // the group is a whole number 0-15
  bool wholeMask = false;   // the mask is a whole number 0-255
  int group = 0;            // when wholeGroup
  int mask = 0;             // when wholeMask
  std::vector<machine::KeyCode> keys;  // the keys of the mask's bits, lowest bit first
  std::vector<machine::KeyCode> keyless;  // codes of mask bits that belong to no key

  bool wellFormed() const { return wholeGroup && wholeMask; }
  // The binding names one or more keys and nothing else.
  bool namesKeys() const { return wellFormed() && !keys.empty() && keyless.empty(); }
};

BindingKeys bindingKeys(const keyfile::KeyBinding& binding);

// For the table: the legends joined by " + " ("Z", "SHIFT + CTRL"), "(none)" for a mask of
// 0, "?" for a binding that is not a group and a mask, and "?" in place of each keyless bit.
std::string bindingLegends(const BindingKeys& keys);

}  // namespace tarv::plvkey
