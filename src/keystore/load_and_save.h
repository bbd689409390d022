#pragma once
// The key file's load and save, in the steps the tool takes them, over any store.

#include <functional>
#include <string>

#include "keyfile/key_bindings.h"
#include "keystore/key_store.h"

namespace tarv::keystore {

// What a load noticed about the file besides its numbers.
struct LoadNotes {
  // A line ended in LF alone, not CR LF, inside a number: that line's last number and the
  // next line's first were read as one.
  bool numbersRanAcrossLines = false;
};

// Each step returns what failed, and in which operation (StoreError::operation, the fatal
// error report's address in errors/failing_operations.h), or no error.

// The tool's load: opens the key file, reads its 34 numbers into `into` in file order and
// closes it, which it does also when this returns early or unwinds. `betweenSteps` runs
// after the open and after each line's two numbers, while the file is open.
StoreError loadKeyFile(KeyStore& store, keyfile::KeyFileContents& into,
                       const std::function<void()>& betweenSteps = {}, LoadNotes* notes = nullptr);

// The same in one go: `into` changes only when the whole file was read.
StoreError readKeyFile(KeyStore& store, keyfile::KeyFileContents& into, LoadNotes* notes = nullptr);

// The save: the 17 lines of `contents` replace the key file's content, whole. A number
// without a text (an infinity, a NaN) is refused with 6 before anything is written. A
// failure of a step after the switch (the flush of the directory, or of the image) comes
// with contentInPlace: the keys are saved, which savedButSentence says.
StoreError saveKeyFile(KeyStore& store, const keyfile::KeyFileContents& contents);

// What both tools say of a save whose new content is in place though a step after the
// switch failed: "the new keys are saved, but fsync of the directory failed: Input/output
// error; a crash of the machine could still lose them".
std::string savedButSentence(const StoreError& afterTheSwitch);

// The advice after a failed load, which both tools give: the store's init command and what
// it does, when the key file was not found and the store has one; else nothing.
std::string adviceAfterFailedLoad(const KeyStore& store, const StoreError& failure);

}  // namespace tarv::keystore
