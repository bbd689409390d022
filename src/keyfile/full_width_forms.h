#pragma once
// Full-width characters that a number field reads as their one-byte forms.

#include <string>
#include <string_view>

namespace tarv::keyfile {

// `text` (Shift-JIS) with every JIS X 0208 full-width form of an ASCII character or of a
// half-width katakana replaced by that one-byte character: "６４" reads as "64", "ア" as
// the half-width "ｱ". The full-width comma and the full-width closing double quote are
// left as they are, as is every other byte.
std::string foldFullWidthForms(std::string_view text);

}  // namespace tarv::keyfile
