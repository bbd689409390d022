#pragma once
// What the keyboard pictures mark: for every key that bindings name, who holds it, and what
// a picture cannot show on a key. Both pictures (text and SVG) draw from this.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "keyfile/key_bindings.h"
#include "machine/key_codes.h"
#include "plvkey/binding_problems.h"

namespace tarv::plvkey::picture {

// How a mark is shown: in 1P's colour, 2P's, or as a key of two or more actions.
enum class Ink { kPlain, kPlayer1, kPlayer2, kConflict };

struct KeyMark {
  std::string text;  // "1T" for 1P time, "2<" for 2P left, "!!" for a key of several actions
  Ink ink;
};

struct KeyboardMarks {
  std::map<machine::KeyCode, KeyMark> keys;  // every key that one or more bindings name
  std::vector<std::string> severalKeys;      // bindings of two or more keys: "1P rotate (1R): SHIFT + CTRL"
  std::vector<std::string> shared;           // keys of two or more actions, as check names them
  std::vector<std::string> offPicture;       // bindings, or bits of them, that name no key
};

// A binding whose mask names several keys marks each of them; a key that two or more
// bindings name (of one player or of both) is marked "!!" and listed in `shared`.
KeyboardMarks keyboardMarks(const keyfile::KeyFileContents& contents, const std::vector<Problem>& problems);

// The mark on the key `code`; nothing for a key that no binding names.
const KeyMark* markOn(const KeyboardMarks& marks, machine::KeyCode code);

inline constexpr std::string_view kConflictMark = "!!";

// The texts under both pictures.
inline constexpr std::string_view kMarksHeading = "Marks: 1 for 1P or 2 for 2P, then the action:";
inline constexpr std::string_view kConflictMeaning = "a key of two or more actions";
inline constexpr std::string_view kSeveralKeysHeading = "Bindings of two or more keys:";
inline constexpr std::string_view kSharedHeading = "Keys of two or more actions:";
inline constexpr std::string_view kOffPictureHeading = "Bindings with no key on the keyboard:";

}  // namespace tarv::plvkey::picture
