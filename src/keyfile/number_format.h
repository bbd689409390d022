#pragma once
// The text a number is written as in the key file.

#include <string>

namespace tarv::keyfile {

// The decimal text of `value`: at most seven significant digits, plain ("15", "-.75",
// ".0000001") or with an exponent ("1E+07", "1.5E-07"), ASCII only. Zero, also negative
// zero, is "0". Only finite values have a text: the writer refuses infinities and NaNs
// before it formats anything, and for them this gives an empty text.
std::string formatNumberField(float value);

}  // namespace tarv::keyfile
