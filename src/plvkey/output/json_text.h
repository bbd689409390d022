#pragma once
// Pieces of JSON text.

#include <string>
#include <string_view>

namespace tarv::plvkey::output {

// A JSON string literal, quotes included, for any bytes: quote, backslash and control
// characters are escaped (C1 controls and U+2028/U+2029 too), bytes that are not valid UTF-8
// become U+FFFD, and other characters stay as they are.
std::string jsonString(std::string_view text);

// The shortest decimal text that reads back as `value` ("64", "1.5", "1e+07"); "null" for
// an infinity or a NaN, which JSON cannot hold.
std::string jsonNumber(float value);

}  // namespace tarv::plvkey::output
