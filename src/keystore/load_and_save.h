#pragma once
// The key file's load and save, in the steps the tool takes them, over any store.

#include <functional>
#include <source_location>
#include <string>

#include "keyfile/key_bindings.h"
#include "keystore/key_store.h"

namespace tarv::keystore {

// A failed step: what failed, and the site of the operation that failed, for the fatal
// error report's address. Each operation of the load and of the save has a site of its own.
struct StepFailure {
  StoreError error;
  std::source_location site;

  explicit operator bool() const { return static_cast<bool>(error); }
};

// What a load noticed about the file besides its numbers.
struct LoadNotes {
  // A line ended in LF alone, not CR LF, inside a number: that line's last number and the
  // next line's first were read as one.
  bool numbersRanAcrossLines = false;
};

// The tool's load: opens the key file, reads its 34 numbers into `into` in file order and
// closes it, which it does also when this returns early or unwinds. `betweenSteps` runs
// after the open and after each line's two numbers, while the file is open.
StepFailure loadKeyFile(KeyStore& store, keyfile::KeyFileContents& into,
                        const std::function<void()>& betweenSteps = {}, LoadNotes* notes = nullptr);

// The same in one go: `into` changes only when the whole file was read.
StepFailure readKeyFile(KeyStore& store, keyfile::KeyFileContents& into, LoadNotes* notes = nullptr);

// The save: the 17 lines of `contents` replace the key file's content, whole. A number
// without a text (an infinity, a NaN) is refused with 6 before anything is written.
StepFailure saveKeyFile(KeyStore& store, const keyfile::KeyFileContents& contents);

// The advice after a failed load, which both tools give: the store's init command and what
// it does, when the key file was not found and the store has one; else nothing.
std::string adviceAfterFailedLoad(const KeyStore& store, const StoreError& failure);

}  // namespace tarv::keystore
