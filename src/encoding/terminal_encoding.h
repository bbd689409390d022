#pragma once
// The encodings the screens and plvkey's text are written in, chosen from the locale's
// codeset: UTF-8, or one of the two encodings of the PC-9801's own character set that a
// Japanese terminal may be set up for (ja_JP.SJIS, ja_JP.eucJP).

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv::encoding {

enum class TerminalEncoding : std::uint8_t { Utf8, ShiftJis, EucJp };

struct TerminalCodeset {
  TerminalEncoding encoding = TerminalEncoding::Utf8;
  // The codeset's name as the locale gave it, which iconv takes ("SHIFT_JIS", "EUC-JP").
  std::string name = "UTF-8";
  // False for a codeset that is neither UTF-8 nor Japanese (C, POSIX, Latin-1): the text is
  // written in UTF-8 all the same, as most terminals take it.
  bool understood = true;
};

// The encoding for a codeset name as nl_langinfo(CODESET) gives it, in any case and with or
// without its dashes and underscores: UTF-8; SHIFT_JIS, SJIS, CP932, WINDOWS-31J; EUC-JP,
// EUCJP-MS, UJIS.
TerminalCodeset terminalCodesetOf(std::string_view codeset);

}  // namespace tarv::encoding
