// The time of a file's writing as a directory entry holds it, and the times it cannot hold.

#include <gtest/gtest.h>

#include "diskimage/dos_timestamp.h"

namespace tarv::diskimage {
namespace {

// The year has seven bits counted from 1980, so 127, or 2107, is the last. A time outside the
// range is clamped as a whole: the last second of 1979 becomes midnight on 1 January 1980, not
// 23:59:58 of that day.
TEST(DosTimestamp, PacksTheDateAndTimeAndClampsWhatAnEntryCannotHold) {
  struct Case {
    int year, month, day, hour, minute, second;
    DosTimestamp expected;
    const char* why;
  } const cases[] = {
      {2001, 3, 4, 5, 6, 14, {(21 << 9) | (3 << 5) | 4, (5 << 11) | (6 << 5) | 7}, "seconds in steps of two"},
      {2001, 3, 4, 5, 6, 15, {(21 << 9) | (3 << 5) | 4, (5 << 11) | (6 << 5) | 7}, "an odd second rounds down"},
      {1980, 1, 1, 0, 0, 0, {(1 << 5) | 1, 0}, "the first day an entry holds"},
      {1979, 12, 31, 23, 59, 59, {(1 << 5) | 1, 0}, "before 1980: its first day"},
      {2107, 12, 31, 23, 59, 58, {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}, "the last day"},
      {2200, 6, 1, 12, 0, 0, {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}, "after 2107: its last moment"},
      {2024, 6, 30, 23, 59, 60, {(44 << 9) | (6 << 5) | 30, (23 << 11) | (59 << 5) | 29}, "a leap second is 58"},
  };
  // Second 60 would halve to 30, which fits the five bits but is no valid second, so 29 is
  // expected.
  for (const Case& k : cases) {
    EXPECT_EQ(dosTimestampOf(k.year, k.month, k.day, k.hour, k.minute, k.second), k.expected) << k.why;
  }
}

}  // namespace
}  // namespace tarv::diskimage
