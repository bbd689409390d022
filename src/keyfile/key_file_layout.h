#pragma once
// Where each of the key file's numbers belongs: 17 lines of two numbers, 1P rows 1 to 8,
// the spacer twice, 2P rows 1 to 8.

#include <functional>
#include <string>

#include "keyfile/byte_source.h"
#include "keyfile/key_bindings.h"

namespace tarv::keyfile {

// What the reading noticed besides the numbers.
struct ReadingNotes {
  // A line ended in LF alone inside a number, and the number went on past it: that line's
  // last number and the next line's first were read as one.
  bool numbersRanAcrossLines = false;
};

// Reads the 34 numbers of the file from `source` into `into`: each row's group, then its
// mask, 1P first; of the ninth line's two numbers the second is kept as the spacer. Nothing
// after the 34th number is read. `afterRecord` runs after each line's two numbers; `notes`,
// when given, learns what the reading noticed. 0, or the error number that ends the load
// (then `into` is partly filled).
int readKeyFileNumbers(ByteSource& source, KeyFileContents& into,
                       const std::function<void()>& afterRecord = {}, ReadingNotes* notes = nullptr);

// The file's bytes: 17 lines "group,mask" with CR LF; the ninth "spacer,spacer".
std::string keyFileText(const KeyFileContents& contents);

// Whether every number has a text (no infinity, no NaN).
bool allNumbersWritable(const KeyFileContents& contents);

}  // namespace tarv::keyfile
