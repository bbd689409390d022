#pragma once
// What messages and plvkey call a host key: the sign or letter it types on its layout
// (capital letters, as keycaps show them), else the name of its place ("F11", "Henkan",
// "KP 0", "Left Alt").

#include <string>

#include "keymap/host_key.h"

namespace tarv::keymap {

// UTF-8; "the key with keysym 0x1008ff81" for one with neither a sign nor a named place.
std::string hostKeyLabel(const HostKey& key);

}  // namespace tarv::keymap
