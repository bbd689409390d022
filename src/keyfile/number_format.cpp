/*
 * Turns a float into the key file's decimal text in two stages. The magnitude is first reduced to
 * at most seven digits and a power of ten, and the layout, plain or with an exponent, is then
 * chosen from those two alone. The sign is set aside for the digits and put back in front of the
 * text.
 */
#include "keyfile/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarv::keyfile {

namespace {

constexpr int kExpandedDigits = 16;
constexpr int kKeptDigits = 7;

// The magnitude as digits d1..dn (no trailing zeros) times ten to `power`.
struct DecimalDigits {
  std::string digits;
  int power = 0;
};

DecimalDigits sevenDigitsOf(float value) {
  // 16 significant digits first, then half-up rounding of those to seven.
  char expanded[40];
  std::snprintf(expanded, sizeof expanded, "%.*e", kExpandedDigits - 1,
                std::fabs(static_cast<double>(value)));
  std::string digits;
  const char* p = expanded;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  int leadingExponent = std::atoi(p + 1);

  // Only the eighth digit decides. 0.1f expands to 1.000000014901161e-01, whose eighth digit is 0,
  // so it stays 1000000 and is then trimmed to "1".
  const bool roundUp = digits[kKeptDigits] >= '5';
  digits.resize(kKeptDigits);
  if (roundUp) {
    int i = kKeptDigits - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
      digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      // 9999999 carried over: one digit more before the point.
      digits.assign(1, '1');
      ++leadingExponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  // The power belongs to the last digit kept: 0.75 has digits "75" and leading exponent -1, which
  // gives -2.
  return {digits, leadingExponent - (n - 1)};
}

}  // namespace

std::string formatNumberField(float value) {
  if (!std::isfinite(value)) return {};
  if (value == 0.0f) return "0";
  const DecimalDigits d = sevenDigitsOf(value);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.power;

  std::string text = value < 0.0f ? "-" : "";
  // Plain text needs room for the number within seven places. 1000000 is "1" with power 6 and
  // stays plain; 10000000 has power 7, n + e is 8, and it becomes "1E+07".
  if (e >= -kKeptDigits && e <= kKeptDigits && n + e <= kKeptDigits) {
    const int beforePoint = n + e;
    if (beforePoint >= n) {
      text += d.digits;
      text.append(static_cast<std::size_t>(beforePoint - n), '0');
    } else if (beforePoint >= 1) {
      text += d.digits.substr(0, static_cast<std::size_t>(beforePoint));
      text += '.';
      text += d.digits.substr(static_cast<std::size_t>(beforePoint));
    } else {
      text += '.';
      // 0.05 is "5" with power -2, so beforePoint is -1 and one zero follows the point: ".05".
      text.append(static_cast<std::size_t>(-beforePoint), '0');
      text += d.digits;
    }
    return text;
  }

  text += d.digits[0];
  if (n > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  const int exponent = e + n - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

}  // namespace tarv::keyfile
