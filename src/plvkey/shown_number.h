#pragma once
// Numbers of the key file as plvkey shows them to people.

#include <string>

namespace tarv::plvkey {

// The text the key file holds for `value` ("64", "1.5", "1E+07", "-.75"), so a number reads
// the same in the table as in the file; "inf", "-inf" or "nan" for a value no file holds.
std::string shownNumber(float value);

// "0x3A".
std::string hexCode(int code);

}  // namespace tarv::plvkey
