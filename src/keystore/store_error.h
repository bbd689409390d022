#pragma once
// What a key file store reports when it cannot hand out or replace the key file's bytes:
// the tool's error number, the system's reason where the system refused, and an English
// detail where there is no system reason to give.

#include <string>

#include "errors/failing_operations.h"
#include "os/files/file_errors.h"

namespace tarv::keystore {

struct StoreError {
  int number = 0;  // the tool's error number; 0: no failure
  // The errno value the system refused with, os::files::kNotARegularFile, or 0.
  int reason = 0;
  // What went wrong, in English, where the system's reason does not say it ("PLV_KEY.DAT
  // and plv_key.dat differ only by case ..."); empty when the number or reason says it all.
  std::string detail = {};
  // The operation that failed: the fatal error report's address, and the words that name it.
  errors::Operation operation = errors::Operation::kNone;
  // The image holds no key file where it was looked for: no PLV_KEY.DAT, or several, and
  // no path given, or nothing at the path given. The user has to name one that is there.
  bool keyFileNotChosen = false;
  // The new content was in place when this failed, a step after the switch (the flush of
  // the directory, or of the image): the key file holds it.
  bool contentInPlace = false;

  explicit operator bool() const { return number != 0; }
  // The same failure, wherever it happened.
  friend bool operator==(const StoreError& a, const StoreError& b) {
    return a.number == b.number && a.reason == b.reason && a.detail == b.detail;
  }
};

// A refusal of the system's files, in the operation it names.
StoreError storeErrorOf(const os::files::FileError& error);

// The failure as one English sentence, the same in tarv's line on standard error and in
// plvkey's messages: the detail and the system's reason, whichever there are, the
// operation named where the system refused a call of it ("fsync of the directory failed:
// Input/output error"); with neither, what the error number means ("end of file: the file
// ends before its 34th number").
std::string failureSentence(const StoreError& error);

}  // namespace tarv::keystore
