// The text each number is written as.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "keyfile/number_format.h"

namespace tarv::keyfile {
namespace {

// Holds formatNumberField to the exact text for chosen singles, by one loop over a table. A value
// is rounded to seven significant digits and trailing zeros after the point are dropped. The plain
// form serves while seven digits before the point and seven places after it are enough; otherwise
// an exponent with a sign and at least two digits is written. Infinity and NaN are checked apart
// from the table.
struct FormatCase {
  float value;
  const char* text;
  const char* why;
};

// Rounding goes by the stored single, not by the literal in the table. 1.0000005f is held as
// 1.000000476837158, whose eighth digit is 4, so it is written as 1 although the literal ends in
// 5. The choice of form follows the same digits: 10000000 has one significant digit but would need
// eight places before the point, so it becomes 1E+07.
TEST(FormatNumberField, WritesPlainAndExponentForms) {
  const FormatCase cases[] = {
      {0.0f, "0", "zero"},
      {-0.0f, "0", "negative zero has no sign"},
      {1.0f, "1", "one digit"},
      {15.0f, "15", "a key group"},
      {128.0f, "128", "a key mask"},
      {255.0f, "255", "the largest mask"},
      {-3.0f, "-3", "a sign"},
      {1.5f, "1.5", "a point inside the digits"},
      {0.5f, ".5", "no zero before the point"},
      {-0.75f, "-.75", "a sign and no leading zero"},
      {123.456f, "123.456", "the single's 16-digit expansion 123.4560012817383 rounds back"},
      {12345678.0f, "1.234568E+07", "eight significant digits: rounded half up to seven"},
      {10000000.0f, "1E+07", "ten million needs eight digits in plain form"},
      {1234567.0f, "1234567", "seven-digit whole number in full"},
      {9999999.0f, "9999999", "the largest plain whole number"},
      {1000000.0f, "1000000", "trailing zeros filled in before the point"},
      {0.0000001f, ".0000001", "smallest plain power of ten"},
      {0.00000015f, "1.5E-07", "an eighth place after the point needs the exponent"},
      {0.0000012f, ".0000012", "seven places after the point, two digits"},
      {3.4e38f, "3.4E+38", "near the top of the range"},
      {1.23456789f, "1.234568", "rounded to seven digits"},
      {0.01f, ".01", "9.999999776482582E-03: a carry through the nines"},
      {1e-8f, "1E-08", "9.99999993922529E-09: a carry through the nines in exponent form"},
      {-1.5e-7f, "-1.5E-07", "a sign in exponent form"},
      {FLT_MAX, "3.402823E+38", "the largest single"},
      {FLT_MIN, "1.175494E-38", "the smallest normal single"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45", "a subnormal still has a text"},
      {0.1f, ".1", "0.100000001490116 rounds to one digit"},
      {1.0000006f, "1.000001", "1.000000596046448: an eighth digit of 5 rounds up"},
      {1.0000005f, "1", "1.000000476837158: an eighth digit of 4 rounds down"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatNumberField(c.value), c.text) << c.why;
  }
}

// These are the two kinds of value for which allNumbersWritable answers false, so a caller can ask
// before it writes a file.
TEST(FormatNumberField, GivesNoTextForValuesWithoutOne) {
  EXPECT_EQ(formatNumberField(std::numeric_limits<float>::infinity()), "");
  EXPECT_EQ(formatNumberField(std::nanf("")), "");
}

}  // namespace
}  // namespace tarv::keyfile
