/*
 * Turns a key file's bindings into a text table in two passes. The first reads both players'
 * bindings into a grid of cells and finds the widest keys and numbers text for each player; the
 * second pads the cells to those widths, so no row can be printed before the last one is read. The
 * list of problems and notes is built separately and follows the table.
 */
#include "plvkey/output/bindings_table.h"

#include <algorithm>
#include <array>

#include "plvkey/actions.h"
#include "plvkey/binding_keys.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/shown_number.h"
#include "state/action_names.h"

namespace tarv::plvkey::output {

namespace {

struct Cell {
  std::string keys;
  std::string numbers;
  bool flagged = false;
};

std::string withoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A note that names the binding does not flag it; a single problem that does is enough.
bool flaggedBy(const std::vector<Problem>& problems, const BindingRef& ref) {
  return std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
    return !p.isNote() && std::find(p.bindings.begin(), p.bindings.end(), ref) != p.bindings.end();
  });
}

}  // namespace

std::string bindingsTable(std::string_view fileName, const keyfile::KeyFileContents& contents,
                          const std::vector<Problem>& problems) {
  std::array<std::array<Cell, state::kActionCount>, 2> cells;
  std::array<int, 2> keysWidth{};
  std::array<int, 2> numbersWidth{};
  for (int player = 1; player <= 2; ++player) {
    // Players and rows count from 1 in a BindingRef, the arrays from 0.
    const auto p = static_cast<std::size_t>(player - 1);
    for (int row = 1; row <= state::kActionCount; ++row) {
      const BindingRef ref{player, row};
      const keyfile::KeyBinding& binding = bindingAt(contents, ref);
      Cell& cell = cells[p][static_cast<std::size_t>(row - 1)];
      cell.keys = bindingLegends(bindingKeys(binding));
      cell.numbers = shownNumber(binding.group) + "," + shownNumber(binding.mask);
      cell.flagged = flaggedBy(problems, ref);
      keysWidth[p] = std::max(keysWidth[p], displayWidth(cell.keys));
      numbersWidth[p] = std::max(numbersWidth[p], displayWidth(cell.numbers));
    }
  }
  // With keys at most 5 columns wide and numbers at most 4, this gives 5 + 2 + 4 + 2 = 13; the
  // last 2 are the field that holds " !" or two blanks.
  const auto cellWidth = [&](std::size_t p) { return keysWidth[p] + 2 + numbersWidth[p] + 2; };

  std::string out = "Key file: " + escapeForTerminal(fileName) + "\n\n";
  // The heading must add up like the rows below: 5 columns for a one-digit row number and its
  // blanks, 18 for label and name (10 + 8), then 1P's cell and the gap of 3.
  out += withoutTrailingBlanks("row  " + padded("action", 18) + padded("1P", cellWidth(0) + 3) + "2P") + "\n";
  for (int row = 1; row <= state::kActionCount; ++row) {
    const state::Action& action = state::actionOfRow(row);
    std::string line = "  " + std::to_string(row) + "  " + padded(action.label, 10) + padded(action.name, 8);
    for (std::size_t p = 0; p < 2; ++p) {
      const Cell& cell = cells[p][static_cast<std::size_t>(row - 1)];
      line += padded(cell.keys, keysWidth[p] + 2) + padded(cell.numbers, numbersWidth[p]);
      line += cell.flagged ? " !" : "  ";
      if (p == 0) line += "   ";
    }
    out += withoutTrailingBlanks(line) + "\n";
  }
  out += "\nspacer (line 9): " + shownNumber(contents.spacer) + "\n";
  const std::string listed = problemList(problems);
  if (!listed.empty()) out += "\n" + listed;
  return out;
}

std::string problemList(const std::vector<Problem>& problems) {
  std::string out;
  // Problems come first whatever the order in `problems`; within each group that order stays.
  for (const bool notes : {false, true}) {
    std::string lines;
    for (const Problem& problem : problems) {
      if (problem.isNote() == notes) lines += "  " + describeProblem(problem) + "\n";
    }
    if (lines.empty()) continue;
    if (!out.empty()) out += "\n";
    out += (notes ? "Notes:\n" : "Problems:\n") + lines;
  }
  return out;
}

}  // namespace tarv::plvkey::output
