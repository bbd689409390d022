#pragma once
// plvkey's text on its way to a terminal set up for Shift-JIS or EUC-JP: the UTF-8 that the
// commands write, in the terminal's encoding at the same widths (encoding/japanese_forms.h),
// so the table and the keyboard picture stay in line.

#include <ostream>
#include <streambuf>
#include <string>

#include "encoding/japanese_forms.h"
#include "encoding/terminal_encoding.h"

namespace tarv::plvkey::output {

class EncodedOutputBuffer : public std::streambuf {
 public:
  // Writes to `target`; `codeset` is Shift-JIS or EUC-JP.
  EncodedOutputBuffer(std::ostream& target, const encoding::TerminalCodeset& codeset);
  ~EncodedOutputBuffer() override;
  EncodedOutputBuffer(const EncodedOutputBuffer&) = delete;
  EncodedOutputBuffer& operator=(const EncodedOutputBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Hands on every whole character so far and flushes `target`; -1 when it failed.
  int sync() override;

 private:
  // Converts and hands on what is kept, a character cut short at its end too when `all`.
  void pass(bool all);

  std::ostream& target_;
  encoding::JapaneseForms forms_;
  std::string pending_;  // UTF-8 not handed on yet
};

}  // namespace tarv::plvkey::output
