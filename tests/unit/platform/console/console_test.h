#pragma once
// A console started on a fresh headless machine, and the small helpers its tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "encoding/text_encoding.h"
#include "platform/console/console.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "support/platform_fixture.h"
#include "support/vram_dump.h"

namespace tarv::testing {

class ConsoleTest : public PlatformFixture {
 protected:
  void SetUp() override { platform::console::initConsole(); }

  // Starts the console again, as the host now answers.
  void restart(platform::run::ConsoleStart start) {
    host.start = start;
    platform::console::initConsole();
  }

  const platform::run::ConsoleState& state() { return platform::console::consoleState(); }

  std::uint16_t code(int row, int column) { return vram().code(row, column); }
  std::uint16_t attr(int row, int column) { return vram().attribute(row, column); }

  // Puts a recognisable mark into every cell of a row, straight into the VRAM, so a test
  // sees which rows an operation moved or left alone.
  void markRow(int row, char mark) {
    for (int column = 1; column <= machine::kTextColumns; ++column) {
      vram().setCell(row, column, static_cast<std::uint8_t>(mark), 0x41);
    }
  }
  // Marks every row with its own letter: row 1 'A', row 2 'B', ...
  void markAllRows() {
    for (int row = 1; row <= machine::kTextRows; ++row) markRow(row, static_cast<char>('A' + row - 1));
  }

  // A row that markRow filled, as rowText shows it.
  static std::string marks(char mark) { return std::string(machine::kTextColumns, mark); }

  void printAt(int row, int column, const std::string& text) {
    platform::console::locate(row, column);
    platform::console::printText(text);
  }

  // Runs op, which must end the program with the argument error.
  void expectArgumentError(const std::function<void()>& op, const std::string& why) {
    bool ended = false;
    try {
      op();
    } catch (const platform::run::ProgramEnd& end) {
      ended = true;
      EXPECT_EQ(end.exitCode, platform::run::kFailedExitCode) << why;
      EXPECT_EQ(end.failure, "tarv: an argument outside its range (error 5)") << why;
    }
    ASSERT_TRUE(ended) << why << ": the operation returned";
    static const std::string kMessage = encoding::sjis("引数が許される範囲ではありません(ERR=5)");
    EXPECT_NE(host.consoleOutput.find(kMessage), std::string::npos)
        << why << ": the report lacks the error 5 message";
  }

  static std::string sj(const char* utf8) { return encoding::sjis(utf8); }
  static std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (const int b : list) out.push_back(static_cast<char>(b));
    return out;
  }
};

}  // namespace tarv::testing
