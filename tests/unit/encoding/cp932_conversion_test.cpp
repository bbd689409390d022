// The tool's Shift-JIS conversions, made from tables, against the C library's CP932
// converter they were made from: every byte, every pair a lead byte begins and every code
// point convert as the converter converts them, and they need no file while they do.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "encoding/text_encoding.h"
#include "encoding/utf8.h"
#include "support/iconv_cp932.h"

namespace tarv::encoding {
namespace {

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    text += hex;
  }
  return text;
}

// A single byte, alone and before a character; every lead or other byte before every
// second byte; and a pair before a lone byte, so that what follows a character that did not
// convert is read as the converter reads it.
TEST(Cp932Conversion, ShiftJisReadsAsTheConverterReadsIt) {
  testing::IconvCp932 iconv;
  for (int b = 0; b < 0x100; ++b) {
    const std::string alone(1, static_cast<char>(b));
    ASSERT_EQ(shiftJisToUtf8(alone), iconv.toUtf8(alone)) << hexBytes(alone);
    for (int second = 0; second < 0x100; ++second) {
      const std::string pair{static_cast<char>(b), static_cast<char>(second)};
      ASSERT_EQ(shiftJisToUtf8(pair), iconv.toUtf8(pair)) << hexBytes(pair);
      const std::string three = pair + "\x82";
      ASSERT_EQ(shiftJisToUtf8(three), iconv.toUtf8(three)) << hexBytes(three);
    }
  }
  const std::string text = "\x83\x5E\x83\x43\x83\x80\x81\x40" "A\xBD\xFA\x5C\xED\x40\xF0\x40";
  EXPECT_EQ(shiftJisToUtf8(text), iconv.toUtf8(text)) << "a text of several kinds of character";
}

// Every code point as UTF-8: written as the converter writes it, or refused where it
// refuses; among them the characters CP932 has two codes for, the signs it writes as a
// look-alike and the tag characters it drops.
TEST(Cp932Conversion, EveryCharacterIsWrittenAsTheConverterWritesIt) {
  testing::IconvCp932 iconv;
  int written = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = encodeUtf8(c);
    const std::optional<std::string> expected = iconv.toShiftJis(utf8);
    ASSERT_EQ(utf8ToShiftJis(utf8), expected) << "U+" << std::hex << static_cast<unsigned>(c);
    written += expected.has_value();
  }
  EXPECT_EQ(written, 128 + 63 + 9206 + 9 + 128)
      << "ASCII, the half-width katakana, the table's distinct characters, the look-alikes and the tags";
  const std::string text = "キー設定 ﾃｽﾄ ①Ⅰ纊∵￢";
  EXPECT_EQ(utf8ToShiftJis(text), iconv.toShiftJis(text));
}

TEST(Cp932Conversion, WhatIsNoUtf8IsRefusedAsTheConverterRefusesIt) {
  testing::IconvCp932 iconv;
  const char* const cases[] = {
      "\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
      "\xE3\x81", "\xE3\x41\x82", "\x80", "A\xFF", "\xE3\x81\x82\xE3",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(utf8ToShiftJis(text).has_value()) << hexBytes(text);
    EXPECT_FALSE(iconv.toShiftJis(text).has_value()) << hexBytes(text);
  }
}

// Run in a fresh process with only standard input, output and error open and no room for
// another: nothing is loaded or opened to convert.
TEST(Cp932ConversionDeathTest, NeedsNoFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(10);
        limit.rlim_cur = 3;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(11);
        if (sjis("何かキーを押してください") != "\x89\xBD\x82\xA9\x83\x4C\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82\xC4"
                                                  "\x82\xAD\x82\xBE\x82\xB3\x82\xA2") {
          ::_exit(2);
        }
        ::_exit(shiftJisToUtf8("\x82\xA0") == "あ" ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarv::encoding
