#include "platform/run/fatal_error.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "encoding/text_encoding.h"
#include "errors/fatal_error_messages.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace tarv::platform::run {

namespace {

constexpr std::string_view kUnitName = "TARV";
constexpr std::size_t kUnitNameWidth = 8;
constexpr std::string_view kKeyPrompt = "何かキーを押してください";
// Long enough that a key already on its way is thrown away with the rest, short enough not
// to feel like a hang.
constexpr auto kPauseBeforeKeyWait = std::chrono::milliseconds(200);

void write(Host& host, std::string_view bytes) {
  host.directConsoleOutput({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string locationLine(const FailureLocation& at) {
  std::string line = "module=";
  line += kUnitName;
  line.append(kUnitNameWidth - kUnitName.size(), ' ');
  char address[24];
  std::snprintf(address, sizeof address, " at address %04X:%04X", at.segment, at.offset);
  return line + address;
}

}  // namespace

std::string failureLine(int errorNumber, const FailureNote& note) {
  std::string line = "tarv: ";
  if (!note.subject.empty()) line.append(note.subject).append(": ");
  line += note.reason.empty() ? errors::fatalErrorMeaning(errorNumber) : note.reason;
  line += " (error " + std::to_string(errorNumber) + ")";
  if (!note.advice.empty()) line.append("; ").append(note.advice);
  return line;
}

void raiseFatalError(int errorNumber, CallSite site) { raiseFatalError(errorNumber, FailureNote{}, site); }

void raiseFatalError(int errorNumber, const FailureNote& note, CallSite site) {
  raiseFatalError(errorNumber, note, failureLocationOf(site));
}

void raiseFatalError(int errorNumber, const FailureNote& note, FailureLocation at) {
  PlatformContext& ctx = context();
  // From here on no trap handler starts: the quit key is not acted on any more.
  ctx.ending = true;
  Host& host = ctx.host;

  std::string report = "\r\n";
  report += errors::fatalErrorMessage(errorNumber);
  report += "\r\n";
  report += locationLine(at);
  report += "\r\n";
  write(host, report);

  // Open files: the key file is held only by objects that close it before the report is
  // raised (and on any unwinding), so nothing is open here.

  if (ctx.keyboard.inputIsConsole && !ctx.console.redirected) {
    static const std::string prompt = encoding::sjis(kKeyPrompt);
    write(host, "\r\n");
    write(host, prompt);
    // Keys typed before or during the pause are thrown away by the wait that follows.
    host.pauseAndWaitForKey(kPauseBeforeKeyWait);
    write(host, "\r\n");
  }

  // A failure is never reported as success: `tarv && play` must not play after a save
  // that did not happen. The line is made before the console is given back, while the
  // note's parts surely still stand.
  endRun(ProgramEnd{note.exitCode, failureLine(errorNumber, note)});
}

}  // namespace tarv::platform::run
