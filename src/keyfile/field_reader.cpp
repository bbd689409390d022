#include "keyfile/field_reader.h"

#include <string>

#include "errors/error_numbers.h"
#include "keyfile/number_text.h"

namespace tarv::keyfile {

namespace {
constexpr int kBlank = 0x20;
constexpr int kComma = 0x2C;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kNul = 0x00;
constexpr int kTab = 0x09;
// The end-of-file byte of text files: the file ends at the first one.
constexpr int kEndOfFileByte = 0x1A;
}  // namespace

int FieldReader::peek() {
  if (ended_) return kEnd;
  if (position_ == filled_) {
    position_ = filled_ = 0;
    const std::size_t room = std::min(buffer_.size(), kMostFileBytesRead - bytesRead_);
    const ByteSource::ReadResult r = room == 0 ? ByteSource::ReadResult{} : source_.read({buffer_.data(), room});
    if (r.error != 0) readError_ = r.error;
    if (r.count == 0) {
      ended_ = true;
      return kEnd;
    }
    filled_ = r.count;
    bytesRead_ += r.count;
  }
  const int b = buffer_[position_];
  if (b == kEndOfFileByte) {
    ended_ = true;
    return kEnd;
  }
  return b;
}

void FieldReader::takeLineEnd() {
  take();
  if (peek() == kLf) take();
}

NumberResult FieldReader::readNumberField() {
  while (peek() == kBlank) take();
  if (peek() == kEnd) return {0.0f, readError_ != 0 ? readError_ : errors::kEndOfFile};

  std::string text;
  int ending = kEnd;
  bool afterLf = false;
  bool counted = false;          // a byte that counts has been taken into the field
  bool lfAfterCounted = false;   // and an LF after it
  for (;;) {
    const int b = peek();
    if (b == kEnd) break;
    // An LF does not end a field; a CR directly after one is dropped with it, so that LF CR
    // reads as a single line break inside the field.
    if (b == kCr && afterLf) {
      take();
      afterLf = false;
      continue;
    }
    if (b == kBlank || b == kComma || b == kCr) {
      ending = b;
      break;
    }
    take();
    afterLf = b == kLf;
    // A byte that counts after a line's end that came after one: the field ran from one
    // line's end into the next line's start.
    if (b == kLf && counted) lfAfterCounted = true;
    if (b != kLf && b != kNul && b != kTab) {
      if (lfAfterCounted) ranAcrossLines_ = true;
      counted = true;
    }
    if (b == kNul) continue;
    if (text.size() < kMostFieldTextBytes) text.push_back(static_cast<char>(b));
  }
  if (readError_ != 0) return {0.0f, readError_};

  if (ending == kComma) {
    take();
  } else if (ending == kCr) {
    takeLineEnd();
  } else if (ending == kBlank) {
    while (peek() == kBlank) take();
    if (peek() == kComma) {
      take();
    } else if (peek() == kCr) {
      takeLineEnd();
    }
  }
  if (readError_ != 0) return {0.0f, readError_};
  return numberOfFieldText(text);
}

}  // namespace tarv::keyfile
