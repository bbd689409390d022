/*
 * Clamps a date and time to what the two 16-bit fields can hold, then packs them.
 */
#include "diskimage/dos_timestamp.h"

#include <algorithm>

namespace tarv::diskimage {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

// For 15 May 1993 the date is 13 << 9 | 5 << 5 | 15, or 1AAF in hex.
std::uint16_t pack(int high, int middle, int low, int middleBits, int lowBits) {
  return static_cast<std::uint16_t>((high << (middleBits + lowBits)) | (middle << lowBits) | low);
}

}  // namespace

DosTimestamp dosTimestampOf(int year, int month, int day, int hour, int minute, int second) {
  if (year < kFirstYear) return {pack(0, 1, 1, 4, 5), 0};
  if (year > kLastYear) return {pack(127, 12, 31, 4, 5), pack(23, 59, 29, 6, 5)};
  // Clamping keeps a value from spilling into its neighbour's bits; the day is not matched to the
  // month.
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, 31);
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);  // a leap second is written as 58
  return {pack(year - kFirstYear, month, day, 4, 5), pack(hour, minute, second / 2, 6, 5)};
}

}  // namespace tarv::diskimage
