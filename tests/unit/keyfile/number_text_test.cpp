// What number a field's text stands for.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "encoding/text_encoding.h"
#include "keyfile/number_text.h"

namespace tarv::keyfile {
namespace {

using encoding::sjis;

// Hands field texts straight to numberOfFieldText, without a stream, and checks the number or the
// error it gives. Texts that must be accepted go through expectValues, which wants error 0 and the
// exact bits; refused ones have their own table and loop. Between them the tables show a reader
// that skips blanks, TABs and LFs, keeps what it has when a byte does not fit, and reports an
// error only for size: 6 for a number out of range, 13 for one that does not fit its type mark.
struct TextCase {
  std::string text;
  float value;
  const char* why;
};

// Comparing bits tells 0 from negative zero, which == does not. It matters for "-" and "-1E-39",
// which have to give a plain 0. The copy by memcpy is the defined way to see a float's bits;
// reading it through a cast pointer would break the aliasing rules.
std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Takes a half-open range, so tables of different lengths can share it. The checks do not stop at
// a failure, so one run lists every wrong case of a table.
void expectValues(const TextCase* begin, const TextCase* end) {
  for (const TextCase* c = begin; c != end; ++c) {
    const NumberResult r = numberOfFieldText(c->text);
    EXPECT_EQ(r.error, 0) << c->why;
    EXPECT_EQ(bitsOf(r.value), bitsOf(c->value)) << c->why << ": got " << r.value;
  }
}

// Rounding happens twice, first to double and then to single. 16777217.000000001 lies just above
// the middle between two singles, but doubles there are about 3.7E-9 apart, so the first step
// gives exactly 16777217 and the second goes to the even 16777216. The lower limit is applied
// before the second step: 1.17549435E-38 would round up to FLT_MIN, yet reads as 0.
TEST(NumberOfFieldText, ReadsDecimalNumbers) {
  const TextCase cases[] = {
      {"64", 64.0f, "digits"},
      {"", 0.0f, "an empty field"},
      {"+7", 7.0f, "a plus sign"},
      {"-3", -3.0f, "a minus sign"},
      {"1.5", 1.5f, "a point"},
      {".5", 0.5f, "no digit before the point"},
      {"5.", 5.0f, "no digit after the point"},
      {"1E2", 100.0f, "an exponent with E"},
      {"1D2", 100.0f, "an exponent with D"},
      {"1e2", 100.0f, "lower case is read as upper case"},
      {"15E-1", 1.5f, "a negative exponent"},
      {"1E+07", 10000000.0f, "the writer's own exponent form"},
      {"1.2.3", 1.2f, "a second point ends the number"},
      {"12AB", 12.0f, "the first byte that does not fit ends the number"},
      {"ABC", 0.0f, "no digits"},
      {"\"64\"", 0.0f, "a double quote has no meaning: no digits before it"},
      {"-", 0.0f, "a lone sign"},
      {".", 0.0f, "a lone point"},
      {"E5", 0.0f, "an exponent without digits before it"},
      {"1E", 1.0f, "an exponent letter without digits"},
      {"1E+", 1.0f, "an exponent sign without digits"},
      {"6\n4", 64.0f, "an LF inside a field is skipped (LF-only line ends)"},
      {"\t6\t4\t", 64.0f, "TABs are skipped wherever they stand"},
      {"1.23456789", 1.23456789f, "nearest single of the nearest double"},
      {"0.1", 0.1f, "not exact in binary"},
      {"00000000000000000000000000000000000000000000000000064", 64.0f, "leading zeros"},
      {"1E-39", 0.0f, "below the smallest normal single"},
      {"-1E-39", 0.0f, "below the smallest normal single, negative: 0"},
      {"1E-500", 0.0f, "a large negative exponent is fine"},
      {"1.1754944E-38", FLT_MIN, "just above the smallest normal single: kept"},
      {"1.17549435E-38", 0.0f, "just below the smallest normal single: 0"},
      {"3.4028235E+38", FLT_MAX, "rounds to the largest single"},
      {"3.40282356E+38", FLT_MAX, "below half-way to the next power of two: the largest single"},
      {"16777217.000000001", 16777216.0f,
       "the nearest double is the half-way point, which then rounds to even"},
      {"0E400", 0.0f, "an exponent of 400 is allowed"},
      {"16777217", 16777216.0f, "half-way between singles: ties to even"},
      {"16777219", 16777220.0f, "half-way between singles: ties to even, upwards"},
  };
  expectValues(std::begin(cases), std::end(cases));
}

// Full-width forms become their one-byte characters before the text is read as a number, so they
// can mix freely with ASCII. Double-byte characters without such a form stay as they are and end
// the number like a letter does: "６，４" gives 6, and one at the very start leaves 0.
TEST(NumberOfFieldText, ReadsFullWidthFormsAsTheirCharacters) {
  const TextCase cases[] = {
      {sjis("６４"), 64.0f, "full-width digits"},
      {sjis("－１．５"), -1.5f, "full-width minus and full stop"},
      {sjis("＋１ｅ２"), 100.0f, "full-width plus and lower-case e"},
      {sjis("１２ＡＢ"), 12.0f, "a full-width letter ends the number"},
      {sjis("６，４"), 6.0f, "the full-width comma is not a comma: it ends the number"},
      {sjis("”６４”"), 0.0f, "the full-width closing quote is not converted: no digits"},
      {sjis("６") + "4", 64.0f, "full-width and ASCII mixed"},
      {sjis("１　２"), 12.0f, "a full-width space is a blank, which a number skips"},
      {sjis("あ1"), 0.0f, "another double-byte character does not fit"},
      {"\x82", 0.0f, "a lead byte alone at the end"},
  };
  expectValues(std::begin(cases), std::end(cases));
}

// The prefix sets the digits that count, so "&18" stops at the 8 and gives 1. The 32-bit limit
// applies to the whole number before it is rounded: &HFFFFFFFF passes and becomes 4294967296 as a
// single, while &H100000000, which is that very value, is refused with 6.
TEST(NumberOfFieldText, ReadsOtherRadixes) {
  const TextCase cases[] = {
      {"&H1F", 31.0f, "hexadecimal"},
      {"&h1f", 31.0f, "lower case"},
      {"&X10", 16.0f, "&X is hexadecimal too"},
      {"&O17", 15.0f, "octal"},
      {"&17", 15.0f, "a bare & is octal"},
      {"&B101", 5.0f, "binary"},
      {"&18", 1.0f, "8 is no octal digit: the number ends there"},
      {"&H", 0.0f, "no digits"},
      {"&HFFFFFFFF", 4294967296.0f, "the largest radix number, rounded to single"},
      {"\t&H10", 16.0f, "TAB before the & is skipped"},
      {sjis("＆Ｈ１０"), 16.0f, "full-width forms"},
      {"-&H10", 0.0f, "no sign before a radix number: the & ends the decimal number"},
  };
  expectValues(std::begin(cases), std::end(cases));
}

// A & in front of the digits chooses a radix, behind them it marks a 32-bit integer. The integer
// marks round first and check the range after that, still before the rounding to single:
// 2147483647& fits and only then turns into 2147483648, a value that is refused when written with
// the mark itself.
TEST(NumberOfFieldText, ReadsTypeMarks) {
  const TextCase cases[] = {
      {"1.5!", 1.5f, "single: as it is"},
      {"1.5#", 1.5f, "double: as it is"},
      {"12%", 12.0f, "16-bit integer"},
      {"2.5%", 3.0f, "rounded, halves away from zero"},
      {"-2.5%", -3.0f, "rounded, halves away from zero, negative"},
      {"32767%", 32767.0f, "largest 16-bit integer"},
      {"-32768%", -32768.0f, "smallest 16-bit integer"},
      {"2147483647&", 2147483648.0f, "largest 32-bit integer, rounded to single"},
      {"&HFF%", 255.0f, "a radix number with a mark"},
      {"%", 0.0f, "a mark without digits checks nothing"},
      {"1E-50%", 0.0f, "a tiny number fits any integer as 0"},
  };
  expectValues(std::begin(cases), std::end(cases));
}

struct ErrorCase {
  std::string text;
  int error;
  const char* why;
};

// The order of the checks shows at the edges. The exponent limit is tested even when the digits
// are zero, so 0E401 fails while 0E400 reads as 0. 32767.5% is rounded to 32768 before it is
// compared with the 16-bit range and so gives 13. &H8000% is also 32768 and is refused rather than
// wrapped round to -32768.
TEST(NumberOfFieldText, RefusesNumbersThatDoNotFit) {
  const ErrorCase cases[] = {
      {"1E+39", 6, "beyond the single range"},
      {"-1E+39", 6, "beyond the single range, negative"},
      {"340282356779733661637539395458142568448", 6, "half-way to the next power of two rounds to infinity"},
      {"340282356779733661637539395458142568447", 6,
       "its nearest double is that half-way point: rounded twice, it overflows"},
      {"1E401", 6, "an exponent above 400"},
      {"0E401", 6, "an exponent above 400, even for zero"},
      {"1E400", 6, "within the exponent limit but beyond the double range"},
      {"1E99999999999999999999", 6, "an exponent too long for any integer"},
      {std::string(250, '9'), 6, "250 digits"},
      {"&H100000000", 6, "a radix number beyond 32 bits"},
      {"32768%", 13, "does not fit a 16-bit integer"},
      {"32767.5%", 13, "rounds to beyond 16 bits"},
      {"-32769%", 13, "below 16 bits"},
      {"2147483648&", 13, "does not fit a 32-bit integer"},
      {"&H8000%", 13, "a radix number too large for 16 bits"},
  };
  for (const ErrorCase& c : cases) {
    // Only the error is compared; the tests ask nothing of the value that comes with a refusal.
    EXPECT_EQ(numberOfFieldText(c.text).error, c.error) << c.why;
  }
}

}  // namespace
}  // namespace tarv::keyfile
