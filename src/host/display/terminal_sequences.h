#pragma once
// The few control sequences the terminal host sends (ECMA-48 / DEC private modes that every
// terminal in use understands). Positions are 1-based.

#include <string>
#include <string_view>

namespace tarv::host::display::sequence {

inline constexpr std::string_view kResetStyle = "\x1b[m";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kEraseLine = "\x1b[2K";
inline constexpr std::string_view kEraseBelow = "\x1b[J";
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";
// What gives the terminal its own look back when the process dies: style, autowrap and
// cursor, on a line of its own.
inline constexpr std::string_view kCrashRestore = "\x1b[m\x1b[?7h\x1b[?25h\r\n";

// CUP: row and column.
void appendCursorPosition(std::string& out, int row, int column);
// CHA: column on the cursor's row.
void appendCursorColumn(std::string& out, int column);

}  // namespace tarv::host::display::sequence
