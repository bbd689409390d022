#pragma once
// The PC-9801 text console: the operations the screens draw with, console start-up, and
// the normal end of the program. Texts are Shift-JIS byte strings; rows and columns count
// from 1. An argument out of range ends the program with fatal error 5, reported at the
// caller's site.

#include <cstdint>
#include <string_view>

#include "platform/run/call_site.h"
#include "platform/run/console_state.h"

namespace tarv::platform::console {

void initConsole();

void setTextWindow(int top, int bottom, run::CallSite site = run::CallSite::current());
void clearScreen();
void locate(int row, int column, run::CallSite site = run::CallSite::current());
void setColor(int color, run::CallSite site = run::CallSite::current());
void printText(std::string_view text);
void printLine(std::string_view text);

// Closes what is open, gives the console and the keyboard back, and ends the run with exit
// code 0 (endRun). Never returns.
[[noreturn]] void endProgram();

const run::ConsoleState& consoleState();

// The attribute byte of colour number 0-31.
std::uint8_t attributeOfColor(int color);

}  // namespace tarv::platform::console
