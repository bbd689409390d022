// How a field's text becomes a number.
//
// The text is first cleaned: TAB and LF are skipped wherever they stand, full-width forms of
// ASCII and of half-width katakana are read as those characters, a to z as A to Z, and
// blanks (which only a full-width space can bring in) are skipped.
//
// Decimal numbers: an optional sign, digits with at most one ".", optionally E or D with an
// optional sign and exponent digits. The first byte that does not fit ends the number; a
// text without digits before it is 0. The decimal value is converted to the nearest double,
// then to the nearest single (ties to even). Beyond the single range, or with an exponent
// above 400, the number is error 6; below the smallest normal single it is 0.
//
// Other radixes, when the cleaned text begins with "&": "&H" or "&X" and hexadecimal
// digits, "&O" or a bare "&" and octal digits, "&B" and binary digits. The digits are a
// whole number from 0 to 4294967295 (more is error 6); no digits is 0. There is no sign.
//
// Type marks: the byte that ends a number may be a type mark. "!" (single) and "#" (double)
// leave the number as it is. "%" (16-bit integer) and "&" (32-bit integer) round it to the
// nearest whole number, halves away from zero, which must lie in -32768..32767 or
// -2147483648..2147483647 respectively, otherwise the field is error 13.
#include "keyfile/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "encoding/ascii_case.h"
#include "errors/error_numbers.h"
#include "keyfile/full_width_forms.h"

namespace tarv::keyfile {

namespace {

constexpr long kMostExponent = 400;

std::string cleanedText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (c != '\t' && c != '\n') kept.push_back(c);
  }
  std::string out;
  for (char c : foldFullWidthForms(kept)) {
    if (c == ' ') continue;
    out.push_back(encoding::asciiUpper(c));
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// The number's value before the type mark, and where the number ended.
struct Scanned {
  double value = 0.0;
  std::size_t end = 0;
  bool anyDigits = false;
  int error = 0;
};

Scanned scanRadix(std::string_view s) {
  int radix = 8;
  std::size_t i = 1;  // after the "&"
  if (i < s.size()) {
    switch (s[i]) {
      case 'H':
      case 'X': radix = 16; ++i; break;
      case 'O': radix = 8; ++i; break;
      case 'B': radix = 2; ++i; break;
      default: break;
    }
  }
  Scanned out;
  std::uint64_t value = 0;
  for (; i < s.size() && digitValue(s[i]) < radix; ++i) {
    out.anyDigits = true;
    value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(digitValue(s[i]));
    if (value > 0xFFFFFFFFu) {
      out.error = errors::kOverflow;
      return out;
    }
  }
  out.value = static_cast<double>(value);
  out.end = i;
  return out;
}

Scanned scanDecimal(std::string_view s) {
  Scanned out;
  std::size_t i = 0;
  std::string cleaned;  // what std::from_chars reads: [-]digits[.digits][e[-]digits]
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') cleaned.push_back('-');
    ++i;
  }
  bool point = false;
  bool significant = false;  // a digit other than 0 has been seen
  long integerDigits = 0;
  long fractionZeros = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      out.anyDigits = true;
      cleaned.push_back(c);
      if (!point) {
        if (significant || c != '0') ++integerDigits;
      } else if (!significant && c == '0') {
        ++fractionZeros;
      }
      if (c != '0') significant = true;
    } else if (c == '.' && !point) {
      point = true;
      cleaned.push_back('.');
    } else {
      break;
    }
  }
  // The power of ten of the first significant digit: tells an overflow from an underflow.
  const long leadingPower = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
  long exponent = 0;
  if (out.anyDigits && i < s.size() && (s[i] == 'E' || s[i] == 'D')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative = s[i] == '-';
      ++i;
    }
    for (; i < s.size() && isDigit(s[i]); ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (!negative && exponent > kMostExponent) {
      out.error = errors::kOverflow;
      return out;
    }
    if (negative) exponent = -exponent;
  }
  out.end = i;
  if (!out.anyDigits || !significant) return out;  // 0
  cleaned += 'e';
  cleaned += std::to_string(exponent);
  double value = 0.0;
  const std::from_chars_result parsed =
      std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
  if (parsed.ec == std::errc::result_out_of_range) {
    if (leadingPower + exponent > 0) {
      out.error = errors::kOverflow;
      return out;
    }
    value = 0.0;
  }
  out.value = value;
  return out;
}

// The number with an integer type mark: rounded to a whole number, halves away from zero,
// which must lie in [lowest, highest].
NumberResult asInteger(double value, double lowest, double highest) {
  const double whole = std::round(value);
  if (whole < lowest || whole > highest) return {0.0f, errors::kTypeMismatch};
  return {static_cast<float>(whole), 0};
}

// The double rounded to single precision: error 6 beyond its range, 0 below its smallest
// normal magnitude.
NumberResult toSingle(double value) {
  // Half-way between the largest single and the next power of two: from there on the
  // rounding goes to infinity.
  constexpr double kOverflowsSingle = 0x1.ffffffp127;
  const double magnitude = std::fabs(value);
  if (!(magnitude < kOverflowsSingle)) return {0.0f, errors::kOverflow};
  if (magnitude < static_cast<double>(FLT_MIN)) return {0.0f, 0};
  return {static_cast<float>(value), 0};
}

}  // namespace

NumberResult numberOfFieldText(std::string_view text) {
  const std::string s = cleanedText(text);
  const Scanned scanned = !s.empty() && s[0] == '&' ? scanRadix(s) : scanDecimal(s);
  if (scanned.error != 0) return {0.0f, scanned.error};
  if (!scanned.anyDigits) return {0.0f, 0};
  const NumberResult single = toSingle(scanned.value);
  if (single.error != 0) return single;
  if (scanned.end < s.size()) {
    const char mark = s[scanned.end];
    if (mark == '%') return asInteger(scanned.value, -32768.0, 32767.0);
    if (mark == '&') return asInteger(scanned.value, -2147483648.0, 2147483647.0);
  }
  return single;
}

}  // namespace tarv::keyfile
