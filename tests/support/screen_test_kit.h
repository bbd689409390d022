#pragma once
// What the screen and tool tests share: the keys they type (with the bytes the PC-9801
// console stores for each), a whole machine with a headless host that one test can make
// many of, expected cells worked out from text, and a way to see exactly which cells a
// stretch of the run wrote.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "host/headless/headless_host.h"
#include "machine/key_codes.h"
#include "machine/keystroke.h"
#include "machine/machine.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "state/action_names.h"
#include "state/run_state.h"
#include "headless_machine.h"
#include "keystrokes.h"
#include "vram_dump.h"

namespace tarv::testing::kit {

namespace key = machine::key;
using machine::Keystroke;
using namespace tarv::testing::keystrokes;


// The code words of `utf8` as the text VRAM holds it from one column on: a single-byte
// character as its byte, a double-width one as JIS j1-0x20 / j2 in two cells, the right
// one with bit 7 of the low byte set.
inline std::vector<std::uint16_t> expectedCodes(std::string_view utf8) {
  const std::string s = encoding::sjis(utf8);
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (encoding::isShiftJisLeadByte(b) && i + 1 < s.size()) {
      const auto [j1, j2] = encoding::shiftJisToJis(b, static_cast<std::uint8_t>(s[++i]));
      const auto left = static_cast<std::uint16_t>((j2 << 8) | (j1 - 0x20));
      words.push_back(left);
      words.push_back(static_cast<std::uint16_t>(left | machine::kRightHalfBit));
    } else {
      words.push_back(b);
    }
  }
  return words;
}

inline std::vector<std::uint16_t> codesAt(const machine::TextVram& vram, int row, int column,
                                          std::size_t count) {
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(vram.code(row, column + static_cast<int>(i)));
  return words;
}

// One character per cell of a row: '.' for normal text (0xE1), '#' for the highlight
// (0xE5), '?' for anything else. Shows at a glance where the highlight stands. The mark of
// markAllCells is left out of account.
inline std::string attributeRow(const machine::TextVram& vram, int row) {
  std::string out;
  for (int column = 1; column <= machine::kTextColumns; ++column) {
    const auto a = static_cast<std::uint16_t>(vram.attribute(row, column) & ~machine::kAttrVerticalLine);
    out += a == 0xE1 ? '.' : a == 0xE5 ? '#' : '?';
  }
  return out;
}

// The attribute row of a screen with normal text everywhere except `count` highlighted
// cells from `column` on.
inline std::string highlightedRow(int column, int count) {
  std::string out(machine::kTextColumns, '.');
  out.replace(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count),
              static_cast<std::size_t>(count), '#');
  return out;
}

// Marks every cell by setting the attribute's vertical-line bit, which the tool never
// uses: any write of the text screen puts the attribute of its colour, so a cell that lost
// the mark afterwards is a cell that was written.
inline void markAllCells(machine::TextVram& vram) {
  for (auto& a : vram.attributes) a = static_cast<std::uint16_t>(a | machine::kAttrVerticalLine);
}

struct Cell {
  int row;
  int column;
  friend bool operator==(const Cell&, const Cell&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.row << "," << c.column << ")";
  }
};

inline std::vector<Cell> writtenCells(const machine::TextVram& vram) {
  std::vector<Cell> cells;
  for (int row = 1; row <= machine::kTextRows; ++row) {
    for (int column = 1; column <= machine::kTextColumns; ++column) {
      if ((vram.attribute(row, column) & machine::kAttrVerticalLine) == 0) cells.push_back({row, column});
    }
  }
  return cells;
}

// The eight cells of the selection screen's cell for table row `row` of a player column.
inline std::vector<Cell> selectionCell(int playerColumn, int row) {
  std::vector<Cell> cells;
  for (int i = 0; i < 8; ++i) cells.push_back({row + 5, state::screenColumnOf(playerColumn) + i});
  return cells;
}

// A whole PC-9801 with a headless host and its own platform session; one at a time.
struct Rig : HeadlessMachine {
  // Console and keyboard started as at the tool's start, for running one screen alone.
  void startPlatform() {
    platform::console::initConsole();
    platform::keyboard::initKeyboard();
  }

  // Every cell is marked when the tool first takes a key after scripted batch `n`
  // (1-based) has arrived; writtenCells then tells what the rest of the run wrote.
  // Script an empty batch first: the first pass after the screen is drawn draws the
  // highlight and may still be running when batch 1 arrives.
  void markCellsAfterBatch(int n) {
    host.onPump = [this, n, marked = false](platform::run::Host::PumpPoint where) mutable {
      if (!marked && where == platform::run::Host::PumpPoint::PollKey && host.waits >= n) {
        markAllCells(machine.vram);
        marked = true;
      }
    };
  }
};

// How a run that was left to itself came out.
struct RunEnd {
  bool programEnded = false;  // ProgramEnd was thrown ...
  int exitCode = -1;          // ... with this code
  std::string failure;        // ... and this line for standard error
  bool waitedWithNothingLeft = false;
};

template <typename Body>
RunEnd runUntilEnd(Body&& body) {
  RunEnd end;
  try {
    body();
  } catch (const platform::run::ProgramEnd& e) {
    end.programEnded = true;
    end.exitCode = e.exitCode;
    end.failure = e.failure;
  } catch (const host::headless::HeadlessHost::ScriptExhausted&) {
    end.waitedWithNothingLeft = true;
  }
  return end;
}

}  // namespace tarv::testing::kit
