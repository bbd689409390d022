#pragma once
// What a key file store reports when it cannot hand out or replace the key file's bytes:
// the tool's error number, the system's reason where the system refused, and an English
// detail where there is no system reason to give.

#include <source_location>
#include <string>

#include "os/files/file_errors.h"

namespace tarv::keystore {

// The operation of the load or the save that failed. The fatal error report locates a
// failure at the operation's own site.
enum class StoreOperation {
  kOpenForReading,
  kReading,         // the bytes, and the numbers they hold
  kOpenForWriting,  // what is checked before anything is written, and the new content's file
  kWriting,         // the new content, written and flushed
  kReplacing,       // the new content put in the old one's place
};

struct StoreError {
  int number = 0;  // the tool's error number; 0: no failure
  // The errno value the system refused with, os::files::kNotARegularFile, or 0.
  int reason = 0;
  // What went wrong, in English, where the system's reason does not say it ("PLV_KEY.DAT
  // and plv_key.dat differ only by case ..."); empty when the number or reason says it all.
  std::string detail = {};
  StoreOperation operation = StoreOperation::kOpenForReading;
  // The site of the operation that failed, where the store names one of its own (an
  // image's open, its recognition, the search for the key file, the write into it); the
  // load and save steps give the sites of their own operations otherwise.
  std::source_location site = {};
  // The store could not tell which file is the key file (an image holding no PLV_KEY.DAT,
  // or several, and no path given): the user has to name it.
  bool keyFileNotChosen = false;

  explicit operator bool() const { return number != 0; }
  bool hasSite() const { return site.line() != 0; }
  // The same failure, wherever it happened.
  friend bool operator==(const StoreError& a, const StoreError& b) {
    return a.number == b.number && a.reason == b.reason && a.detail == b.detail;
  }
};

// A refusal of the system's files, at the operation its step names.
StoreError storeErrorOf(const os::files::FileError& error);

// The failure as one English sentence, the same in tarv's line on standard error and in
// plvkey's messages: the detail and the system's reason ("Permission denied"), whichever
// there are; with neither, what the error number means ("end of file: the file ends before
// its 34th number").
std::string failureSentence(const StoreError& error);

}  // namespace tarv::keystore
