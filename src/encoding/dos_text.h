#pragma once
// Names inside a disk image are the image's own bytes, Shift-JIS as DOS wrote them; the
// user types them, and reads messages, in UTF-8.

#include <string>
#include <string_view>

namespace tarv::encoding {

// A name or a message of the image as UTF-8: printable ASCII as it is, each Shift-JIS
// character and half-width katakana as its character, and every other byte (a control
// byte, a byte that begins no character) written \xNN, so the text holds no control byte.
std::string shownDosText(std::string_view imageBytes);

// A DOS path as the user typed it, in the image's bytes: UTF-8 with characters beyond
// ASCII converted to Shift-JIS; a path that is plain ASCII, or no UTF-8 that converts (one
// typed in a Shift-JIS terminal), as it is.
std::string dosPathOfTyped(std::string_view typed);

}  // namespace tarv::encoding
