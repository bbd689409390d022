#pragma once
// The tool's error numbers, the ones DOS and its BASIC report, by what they mean. Their
// texts are in fatal_error_messages.cpp. This header stands alone, so the libraries that
// only give a number (the key file's format, the disk images, the OS layer) need nothing
// else of errors/.

namespace tarv::errors {

inline constexpr int kArgumentOutOfRange = 5;  // an argument outside its range
inline constexpr int kOverflow = 6;            // a number beyond the single-precision range
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTypeMismatch = 13;       // a number's type mark does not fit it
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceFault = 25;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceError = 57;        // a read or a write of the device failed
inline constexpr int kDiskFull = 61;
inline constexpr int kEndOfFile = 62;          // the file ends before the number asked for
inline constexpr int kTooManyFiles = 67;       // no descriptor, or no free directory entry
inline constexpr int kDeviceNotReady = 68;
inline constexpr int kWriteProtected = 70;     // the disk or the file, or another process holds it
inline constexpr int kDiskNotReady = 71;
inline constexpr int kBadDisk = 72;            // the disk does not hold together
// 75, DOS's "bad path name or access refused", stands for four things, each with its name
// here; the report says the one text of 75 for all of them.
inline constexpr int kBadPathName = 75;        // a name DOS does not take, a directory or a label where a file belongs
inline constexpr int kAccessRefused = 75;      // the system refuses access, or the file has the read-only attribute
inline constexpr int kAlreadyExists = 75;      // a file of the name is there already, or a directory is not empty
inline constexpr int kAmbiguousName = 75;      // several files answer to one name, and none is chosen
inline constexpr int kPathNotFound = 76;       // a directory on the path is missing

}  // namespace tarv::errors
