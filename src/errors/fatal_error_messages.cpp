#include "errors/fatal_error_messages.h"

#include <array>
#include <string>

#include "encoding/text_encoding.h"
#include "errors/error_numbers.h"

namespace tarv::errors {

namespace {

struct MessageRow {
  int number;
  std::string_view text;     // UTF-8 here; reported in Shift-JIS
  std::string_view meaning;  // in English, for the line on standard error
};

// FatalErrorMessages. The numbers 2, 3, 4, 9, 10, 11, 16, 17, 20, 24, 27, 39, 40, 50-52,
// 54-56, 58, 59, 63, 64, 69, 73 and 74 also name failures, of operations this tool never
// performs; their texts are not known here, so they report the undefined-error text like
// any number without a row.
constexpr MessageRow kMessageRows[] = {
    {kArgumentOutOfRange, "引数が許される範囲ではありません(ERR=5)", "an argument outside its range"},
    {kOverflow, "計算結果がオーバーフローしました(ERR=6)", "overflow: a number beyond the single-precision range"},
    {kOutOfMemory, "メモリが足りません(ERR=7)", "out of memory"},
    {kTypeMismatch, "変数,式の型が一致しません(ERR=13)", "type mismatch: a number's type mark does not fit it"},
    {kOutOfStringSpace, "文字領域が足りません(ERR=14)", "out of string space"},
    {kDeviceFault, "デバイスが異常です(ERR=25)", "device fault"},
    {kFileNotFound, "ファイルが見つかりません(ERR=53)", "file not found"},
    {kDeviceError, "I/O デバイス に異常があります(ERR=57)", "device I/O error"},
    {kDiskFull, "ディスクに書き込むスペースがありません(ERR=61)", "disk full"},
    {kEndOfFile, "ファイルの終わりに達しました(ERR=62)", "end of file: the file ends before its 34th number"},
    {kTooManyFiles, "ファイルが多すぎます(ERR=67)", "too many files"},
    {kDeviceNotReady, "デバイスが準備されていません(ERR=68)", "device not ready"},
    {kWriteProtected, "ファイル･ディスクが書き込み禁止です(ERR=70)", "file or disk write-protected"},  // the half-width middle dot
    {kDiskNotReady, "ディスクが準備されていません(ERR=71)", "disk not ready"},
    {kBadDisk, "ディスクが異常です(ERR=72)", "disk error"},
    {kBadPathName, "パス名が不適切です(ERR=75)", "bad path name or access refused"},
    {kPathNotFound, "パス名が見つかりません(ERR=76)", "path not found"},
};

// "?\?": two question marks, not the start of a trigraph.
constexpr std::string_view kUndefinedMessage = "未定義のエラーが発生しました(ERR=?\?)";
constexpr std::string_view kUndefinedMeaning = "undefined error";

const std::array<std::string, 256>& messagesInShiftJis() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    const std::string undefined = encoding::sjis(kUndefinedMessage);
    t.fill(undefined);
    for (const MessageRow& row : kMessageRows) {
      t[static_cast<std::size_t>(row.number)] = encoding::sjis(row.text);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string_view fatalErrorMessage(int errorNumber) {
  const auto& table = messagesInShiftJis();
  if (errorNumber < 0 || errorNumber > 255) return table[0];  // row 0 holds the undefined text
  return table[static_cast<std::size_t>(errorNumber)];
}

std::string_view fatalErrorMeaning(int errorNumber) {
  for (const MessageRow& row : kMessageRows) {
    if (row.number == errorNumber) return row.meaning;
  }
  return kUndefinedMeaning;
}

}  // namespace tarv::errors
