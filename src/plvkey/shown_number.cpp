/*
 * Formats numbers for display, settling non-finite floats before the key file's own formatter.
 */
#include "plvkey/shown_number.h"

#include <cmath>
#include <cstdio>

#include "keyfile/number_format.h"

namespace tarv::plvkey {

std::string shownNumber(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return keyfile::formatNumberField(value);
}

std::string hexCode(int code) {
  char text[8];
  // Only the low byte is kept: -1 gives 0xFF.
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code) & 0xFFu);
  return text;
}

}  // namespace tarv::plvkey
