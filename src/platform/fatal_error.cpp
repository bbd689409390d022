#include "platform/fatal_error.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/encoding/text_encoding.h"
#include "platform/keyboard.h"
#include "platform/platform_context.h"
#include "platform/program_end.h"

namespace tarv::platform {

namespace {

struct MessageRow {
  int number;
  std::string_view text;  // UTF-8 here; reported in Shift-JIS
};

// FatalErrorMessages. The numbers 2, 3, 4, 9, 10, 11, 16, 17, 20, 24, 27, 39, 40, 50-52,
// 54-56, 58, 59, 63, 64, 69, 73 and 74 also name failures, of operations this tool never
// performs; their texts are not known here, so they report the undefined-error text like
// any number without a row.
constexpr MessageRow kMessageRows[] = {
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
    {70, "ファイル･ディスクが書き込み禁止です(ERR=70)"},  // the half-width middle dot
    {71, "ディスクが準備されていません(ERR=71)"},
    {72, "ディスクが異常です(ERR=72)"},
    {75, "パス名が不適切です(ERR=75)"},
    {76, "パス名が見つかりません(ERR=76)"},
};

// "?\?": two question marks, not the start of a trigraph.
constexpr std::string_view kUndefinedMessage = "未定義のエラーが発生しました(ERR=?\?)";

constexpr std::string_view kUnitName = "TARV";
constexpr std::size_t kUnitNameWidth = 8;
constexpr std::string_view kKeyPrompt = "何かキーを押してください";
// Long enough that a key already on its way is thrown away with the rest, short enough not
// to feel like a hang.
constexpr auto kPauseBeforeKeyWait = std::chrono::milliseconds(200);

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

void write(Host& host, std::string_view bytes) {
  host.directConsoleOutput({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string locationLine(const CallSite& site) {
  const FailureLocation at = failureLocationOf(site);
  std::string line = "module=";
  line += kUnitName;
  line.append(kUnitNameWidth - kUnitName.size(), ' ');
  char address[24];
  std::snprintf(address, sizeof address, " at address %04X:%04X", at.segment, at.offset);
  return line + address;
}

}  // namespace

std::string_view fatalErrorMessage(int errorNumber) {
  const auto& table = messagesInShiftJis();
  if (errorNumber < 0 || errorNumber > 255) return table[0];  // row 0 holds the undefined text
  return table[static_cast<std::size_t>(errorNumber)];
}

void raiseFatalError(int errorNumber, CallSite site) {
  PlatformContext& ctx = context();
  // From here on no trap handler starts: the quit key is not acted on any more.
  ctx.ending = true;
  Host& host = ctx.host;

  std::string report = "\r\n";
  report += fatalErrorMessage(errorNumber);
  report += "\r\n";
  report += locationLine(site);
  report += "\r\n";
  write(host, report);

  // Open files: the key file is held only by objects that close it before the report is
  // raised (and on any unwinding), so nothing is open here.

  if (ctx.keyboard.inputIsConsole && !ctx.console.redirected) {
    static const std::string prompt = encoding::sjis(kKeyPrompt);
    write(host, "\r\n");
    write(host, prompt);
    // Keys typed before or during the pause are thrown away by the wait that follows.
    std::this_thread::sleep_for(kPauseBeforeKeyWait);
    host.flushInputAndWaitForKey();
    write(host, "\r\n");
  }

  restoreConsole();
  restoreKeyboard();
  throw ProgramEnd{0};
}

}  // namespace tarv::platform
