// The texts and meanings of the error numbers.
#include "errors/fatal_error_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/text_encoding.h"

namespace tarv::errors {
namespace {

using encoding::sjis;

// Every row that has a Japanese text has an English meaning of its own.
TEST(FatalErrorMessages, EveryKnownErrorHasItsOwnMeaning) {
  const std::string_view undefined = fatalErrorMeaning(1);
  for (int n = 1; n <= 255; ++n) {
    const bool known = fatalErrorMessage(n) != fatalErrorMessage(1);
    EXPECT_EQ(fatalErrorMeaning(n) != undefined, known) << n;
  }
}

struct MessageCase {
  int number;
  const char* text;
};

TEST(FatalErrorMessages, HoldTheTextOfEveryRowInShiftJis) {
  const MessageCase rows[] = {
      {5, "引数が許される範囲ではありません(ERR=5)"},
      {6, "計算結果がオーバーフローしました(ERR=6)"},
      {7, "メモリが足りません(ERR=7)"},
      {13, "変数,式の型が一致しません(ERR=13)"},
      {14, "文字領域が足りません(ERR=14)"},
      {25, "デバイスが異常です(ERR=25)"},
      {53, "ファイルが見つかりません(ERR=53)"},
      {57, "I/O デバイス に異常があります(ERR=57)"},
      {61, "ディスクに書き込むスペースがありません(ERR=61)"},
      {62, "ファイルの終わりに達しました(ERR=62)"},
      {67, "ファイルが多すぎます(ERR=67)"},
      {68, "デバイスが準備されていません(ERR=68)"},
      {70, "ファイル･ディスクが書き込み禁止です(ERR=70)"},
      {71, "ディスクが準備されていません(ERR=71)"},
      {72, "ディスクが異常です(ERR=72)"},
      {75, "パス名が不適切です(ERR=75)"},
      {76, "パス名が見つかりません(ERR=76)"},
  };
  for (const MessageCase& row : rows) {
    EXPECT_EQ(fatalErrorMessage(row.number), sjis(row.text)) << row.number;
  }
  // The bytes that are easy to get wrong.
  EXPECT_NE(fatalErrorMessage(70).find("\x83\x8B\xA5\x83\x66"), std::string_view::npos)
      << "error 70: the one-byte half-width middle dot between ファイル and ディスク";
  EXPECT_EQ(fatalErrorMessage(57).substr(0, 4), "I/O ") << "a blank before デバイス";
  EXPECT_NE(fatalErrorMessage(57).find(sjis("デバイス ")), std::string_view::npos) << "and after it";
  EXPECT_EQ(fatalErrorMessage(13).substr(4, 1), ",") << "an ASCII comma in error 13";
}

TEST(FatalErrorMessages, ANumberWithoutAKnownTextIsTheUndefinedError) {
  const std::string undefined = sjis("未定義のエラーが発生しました(ERR=") + "?\?)";
  // The rows of operations the tool never performs, and numbers without any row.
  for (const int n : {2, 3, 4, 9, 10, 11, 16, 17, 20, 24, 27, 39, 40, 50, 51, 52, 54, 55, 56, 58,
                      59, 63, 64, 69, 73, 74, 1, 8, 26, 77, 255, 0, -1, 256}) {
    EXPECT_EQ(fatalErrorMessage(n), undefined) << n;
  }
}

}  // namespace
}  // namespace tarv::errors
