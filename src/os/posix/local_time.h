#pragma once
// The wall clock: the local date and time now, in the system's time zone, as a file's time
// of writing is stamped with.

#include <optional>

namespace tarv::os::posix {

struct LocalTime {
  int year = 0;    // 2025
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-60, 60 a leap second
};

// Now, in local time; nothing when the system cannot say (a time beyond what it converts).
std::optional<LocalTime> localTimeNow();

}  // namespace tarv::os::posix
