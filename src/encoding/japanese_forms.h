#pragma once
// Characters as a terminal set up for Shift-JIS or EUC-JP takes them, at the widths a UTF-8
// terminal gives them: such a terminal draws every double-byte character over two columns
// and every single-byte one (ASCII, half-width katakana) over one, so a character of two
// columns becomes its double-byte form and one of a single column its single-byte form,
// else a one-column look-alike (asciiStandIn).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "encoding/terminal_encoding.h"

namespace tarv::encoding {

class JapaneseForms {
 public:
  // `codeset` is Shift-JIS or EUC-JP; its name is what iconv is asked about.
  explicit JapaneseForms(const TerminalCodeset& codeset);
  ~JapaneseForms();
  JapaneseForms(const JapaneseForms&) = delete;
  JapaneseForms& operator=(const JapaneseForms&) = delete;

  TerminalEncoding encoding() const { return encoding_; }

  // The double-byte character of JIS code j1, j2 (j1 from 0x21 up to 0x9F, the rows beyond
  // JIS X 0208 reaching the extension rows of Shift-JIS; j2 0x21-0x7E); the geta mark 〓
  // where the codeset has no character there. Each code is looked up the first time.
  std::string_view wide(std::uint8_t j1, std::uint8_t j2);
  // The geta mark, which stands for a character the terminal has no form for.
  std::string_view missingWide() const;

  // A character of one column: printable ASCII as itself, the yen sign as 0x5C (the yen
  // sign of a Shift-JIS terminal), half-width katakana in the encoding's own form, any
  // other as its ASCII look-alike.
  std::string narrow(char32_t codePoint) const;

  // UTF-8 text: East Asian wide characters as wide(), every other character as narrow(),
  // ASCII control bytes unchanged, bytes that are no UTF-8 as '?'.
  std::string text(std::string_view utf8);

 private:
  struct Entry;
  bool lookUp(std::uint8_t j1, std::uint8_t j2, Entry& entry);

  TerminalEncoding encoding_;
  std::string codeset_;
  void* decoder_;  // iconv_t from the codeset to UTF-8, or (iconv_t)-1
  std::unique_ptr<Entry[]> entries_;
};

}  // namespace tarv::encoding
