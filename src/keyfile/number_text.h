#pragma once
// The number that a key file field's text stands for.

#include <string_view>

#include "keyfile/number_result.h"

namespace tarv::keyfile {

// Converts a field's text (Shift-JIS, as collected from the file) to a single-precision
// number. Error 6 for a number beyond the single-precision range or an exponent above 400;
// error 13 for a number whose type mark "%" or "&" it does not fit. The rules are in
// number_text.cpp and in the README's "Key file format".
NumberResult numberOfFieldText(std::string_view text);

}  // namespace tarv::keyfile
