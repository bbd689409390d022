#pragma once
// A file's short name inside an image, the 8.3 name as a FAT directory entry holds it:
// eight bytes of name and three of extension, padded with blanks, in upper case; a first
// byte E5 (a Shift-JIS lead byte) is kept as 05, since E5 marks a deleted entry. Names
// compare without regard to the case of ASCII letters; the second byte of a Shift-JIS
// character is never a letter.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarv::diskimage {

using PackedName = std::array<std::uint8_t, 11>;

// The entry form of the name `name` ("plv_key.dat" -> "PLV_KEY DAT"), or nothing when it
// is no DOS name: empty, longer than 8.3, two dots, a blank or a byte DOS forbids in
// names (control bytes, " * + , . / : ; < = > ? [ \ ] |), or a Shift-JIS character cut at
// the name's or the extension's end.
std::optional<PackedName> packName(std::string_view name);

// "PLV_KEY DAT" -> "PLV_KEY.DAT", the 05 given back as E5.
std::string nameText(const PackedName& packed);

// Whether two entry names are the same name to DOS.
bool sameName(const PackedName& a, const PackedName& b);

}  // namespace tarv::diskimage
