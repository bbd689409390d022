// What the presenter sends to the terminal, and what it costs to work out: the selection
// screen's highlight moving from one eight-column cell to another (the redraw of the tool's
// main loop), a full frame of that screen, a dense full frame, and a pass with nothing new.
// The "bytes" counters are the bytes written to the terminal per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "encoding/text_encoding.h"
#include "host/display/presenter.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/console/console.h"
#include "platform/run/platform_context.h"
#include "state/action_names.h"

namespace {

using namespace tarv;

const state::ActionNames& kLabels = state::builtInActionNames();

// The selection screen's layout, drawn with the text screen's own operations.
struct SelectionRig {
  machine::Machine machine;
  host::headless::HeadlessHost host{machine};
  platform::run::PlatformSession session{machine, host};
  host::display::Presenter presenter;
  std::string out;

  SelectionRig() {
    platform::console::initConsole();
    platform::console::setTextWindow(1, 25);
    platform::console::clearScreen();
    platform::console::locate(4, 20);
    platform::console::printText(encoding::sjis("１Ｐ"));
    platform::console::locate(4, 40);
    platform::console::printText(encoding::sjis("２Ｐ"));
    for (int row = 1; row <= 8; ++row) {
      for (int column : {20, 40}) drawCell(row, column, row == 1 && column == 20);
    }
    platform::console::locate(25, 1);
    platform::console::printText(encoding::sjis("1.save 2.終了"));
    show();
    out.clear();
  }

  // A frame, as the platform asks for one: then no row is changed any more.
  void show() {
    presenter.render(machine.vram, out);
    machine.vram.changedRows = 0;
  }

  void drawCell(int row, int column, bool highlighted) {
    platform::console::locate(row + 5, column);
    platform::console::setColor(highlighted ? 15 : 7);
    platform::console::printText(kLabels[static_cast<std::size_t>(row - 1)]);
    platform::console::setColor(7);
  }
};

void BM_HighlightMove(benchmark::State& state) {
  SelectionRig rig;
  int row = 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const int next = row % 8 + 1;
    rig.drawCell(row, 20, false);
    rig.drawCell(next, 20, true);
    row = next;
    rig.out.clear();
    rig.show();
    bytes += rig.out.size();
    benchmark::DoNotOptimize(rig.out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HighlightMove);

// A repaint of the whole screen, from the first cell, per iteration.
void measureFullFrames(benchmark::State& state, SelectionRig& rig) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    rig.presenter.invalidate();
    rig.out.clear();
    rig.presenter.render(rig.machine.vram, rig.out);
    bytes += rig.out.size();
    benchmark::DoNotOptimize(rig.out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_FullFrameSelectionScreen(benchmark::State& state) {
  SelectionRig rig;
  measureFullFrames(state, rig);
}
BENCHMARK(BM_FullFrameSelectionScreen);

// Every cell in use: rows of kanji and ASCII in alternating colours.
void BM_FullFrameDense(benchmark::State& state) {
  SelectionRig rig;
  const std::string kanji = encoding::sjis("漢字かなカナ全角");
  for (int row = 1; row <= 25; ++row) {
    platform::console::locate(row, 1);
    platform::console::setColor(row % 16);
    std::string text;
    while (text.size() < 80) text += (row % 2 == 0) ? kanji : std::string("ASCII text 0123 ");
    text.resize(row == 25 ? 79 : 80);
    platform::console::printText(text);
  }
  measureFullFrames(state, rig);
}
BENCHMARK(BM_FullFrameDense);

void BM_NothingChanged(benchmark::State& state) {
  SelectionRig rig;
  for (auto _ : state) {
    rig.out.clear();
    rig.presenter.render(rig.machine.vram, rig.out);
    benchmark::DoNotOptimize(rig.out.data());
  }
}
BENCHMARK(BM_NothingChanged);

}  // namespace
