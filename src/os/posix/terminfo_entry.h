#pragma once
// A terminal's compiled terminfo description, found where ncurses looks for it: $TERMINFO,
// ~/.terminfo, the folders of $TERMINFO_DIRS (an empty one standing for the system's), then
// the system's own (/etc/terminfo, /lib/terminfo, /usr/share/terminfo). In each, the entry of
// "xterm" is x/xterm, or 78/xterm where the file system does not tell cases apart.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::os::posix {

// The bytes of the entry named `name`, as the file holds them; nothing where no folder has
// one, or the name could not be a terminal's (empty, or with a "/" in it, or "." or "..").
std::optional<std::string> readTerminfoEntry(std::string_view name);

}  // namespace tarv::os::posix
