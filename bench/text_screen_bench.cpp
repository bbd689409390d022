// printText and printLine into the text VRAM: the texts the tool's screens write, a whole
// row, Shift-JIS pairs, a line end that scrolls, and one redraw of a selection-screen cell.

#include <benchmark/benchmark.h>

#include <string>

#include "encoding/text_encoding.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/console/console.h"
#include "platform/run/platform_context.h"

namespace {

using namespace tarv;

struct Console {
  machine::Machine machine;
  host::headless::HeadlessHost host{machine};
  platform::run::PlatformSession session{machine, host};

  Console() {
    platform::console::initConsole();
    platform::console::setTextWindow(1, 25);
    platform::console::clearScreen();
  }
};

void writeAtRowStart(benchmark::State& state, const std::string& text) {
  Console console;
  for (auto _ : state) {
    platform::console::locate(3, 1);
    platform::console::printText(text);
    benchmark::DoNotOptimize(console.machine.vram.codes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

// A short plain text: one block copy.
void BM_PrintText_ShortMenuText(benchmark::State& state) { writeAtRowStart(state, "end program"); }
// A whole row of plain text: the largest block.
void BM_PrintText_EightyColumns(benchmark::State& state) {
  writeAtRowStart(state, std::string(80, 'x'));
}
// Shift-JIS pairs go character by character.
void BM_PrintText_ShiftJisMenu(benchmark::State& state) {
  writeAtRowStart(state, encoding::sjis("1.save 2.終了"));
}
void BM_PrintText_ShiftJisRow(benchmark::State& state) {
  writeAtRowStart(state, encoding::sjis("登録したいキーを押してください　押されたキーは　です。登録します。"));
}
// Plain text with the printer echo on: no block copy, and the bytes collected for the echo.
void BM_PrintText_EightyColumnsWithEcho(benchmark::State& state) {
  Console console;
  platform::run::context().events.echoOn = true;
  const std::string text(80, 'x');
  for (auto _ : state) {
    platform::console::locate(3, 1);
    platform::console::printText(text);
    console.host.printerOutput.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 80);
}

// A line end on the window's bottom row moves 24 rows up.
void BM_PrintLine_ScrollingTheScreen(benchmark::State& state) {
  Console console;
  platform::console::locate(25, 1);
  for (auto _ : state) {
    platform::console::printLine("end program");
    benchmark::DoNotOptimize(console.machine.vram.codes.data());
  }
}

// One pass of the selection screen that moved the highlight: the old cell in colour 7, the
// new one in colour 15.
void BM_SelectionCellRedraw(benchmark::State& state) {
  Console console;
  const std::string label = encoding::sjis("ＢＯＭ　");
  for (auto _ : state) {
    platform::console::locate(8, 20);
    platform::console::printLine(label);
    platform::console::locate(8, 40);
    platform::console::setColor(15);
    platform::console::printLine(label);
    platform::console::setColor(7);
    benchmark::DoNotOptimize(console.machine.vram.codes.data());
  }
}

BENCHMARK(BM_PrintText_ShortMenuText);
BENCHMARK(BM_PrintText_EightyColumns);
BENCHMARK(BM_PrintText_ShiftJisMenu);
BENCHMARK(BM_PrintText_ShiftJisRow);
BENCHMARK(BM_PrintText_EightyColumnsWithEcho);
BENCHMARK(BM_PrintLine_ScrollingTheScreen);
BENCHMARK(BM_SelectionCellRedraw);

}  // namespace
