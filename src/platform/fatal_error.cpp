// First form: the message line only; the full report (location, prompt, key wait) comes
// with the fatal error report proper.
#include "platform/fatal_error.h"

#include <string>

#include "platform/console.h"
#include "platform/encoding/text_encoding.h"
#include "platform/keyboard.h"
#include "platform/platform_context.h"
#include "platform/program_end.h"

namespace tarv::platform {

std::string_view fatalErrorMessage(int errorNumber) {
  static const std::string kArgument = encoding::sjis("引数が許される範囲ではありません(ERR=5)");
  static const std::string kUndefined = encoding::sjis("未定義のエラーが発生しました(ERR=?\?)");
  return errorNumber == 5 ? kArgument : kUndefined;
}

void raiseFatalError(int errorNumber, CallSite) {
  PlatformContext& ctx = context();
  ctx.ending = true;
  std::string line = "\r\n";
  line += fatalErrorMessage(errorNumber);
  line += "\r\n";
  ctx.host.directConsoleOutput(
      {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
  restoreConsole();
  restoreKeyboard();
  throw ProgramEnd{0};
}

}  // namespace tarv::platform
