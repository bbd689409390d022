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

std::string hostKeysToPress(const BindingKeys& keys, const EmulatorReach& reach) {
  if (!keys.namesKeys()) return "";
  std::string text;
  for (const machine::KeyCode code : keys.keys) {
    const std::vector<std::string>& hostKeys = reach.hostKeysFor(code);
    text += (text.empty() ? "" : " + ") + (hostKeys.empty() ? std::string("(no key)") : hostKeys.front());
  }
  return text;
}

namespace {

// Which keys to press for each binding in the emulator, row by row as the table above.
std::string pressTable(const keyfile::KeyFileContents& contents, const EmulatorReach& reach) {
  std::array<std::array<std::string, state::kActionCount>, 2> cells;
  int width = 2;
  for (int player = 1; player <= 2; ++player) {
    for (int row = 1; row <= state::kActionCount; ++row) {
      std::string& cell = cells[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(row - 1)];
      cell = escapeForTerminal(hostKeysToPress(bindingKeys(bindingAt(contents, BindingRef{player, row})), reach));
      width = std::max(width, displayWidth(cell));
    }
  }
  std::string out = escapeForTerminal(reach.description()) + ". To press there:\n";
  out += withoutTrailingBlanks("row  " + padded("action", 18) + padded("1P", width + 3) + "2P") + "\n";
  for (int row = 1; row <= state::kActionCount; ++row) {
    const state::Action& action = state::actionOfRow(row);
    const auto r = static_cast<std::size_t>(row - 1);
    out += withoutTrailingBlanks("  " + std::to_string(row) + "  " + padded(action.label, 10) + padded(action.name, 8) +
                                 padded(cells[0][r], width + 3) + cells[1][r]) +
           "\n";
  }
  return out;
}

}  // namespace

std::string bindingsTable(std::string_view fileName, const keyfile::KeyFileContents& contents,
                          const std::vector<Problem>& problems, const EmulatorReach* reach) {
  std::array<std::array<Cell, state::kActionCount>, 2> cells;
  std::array<int, 2> keysWidth{};
  std::array<int, 2> numbersWidth{};
  for (int player = 1; player <= 2; ++player) {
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
  const auto cellWidth = [&](std::size_t p) { return keysWidth[p] + 2 + numbersWidth[p] + 2; };

  std::string out = "Key file: " + escapeForTerminal(fileName) + "\n\n";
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
  if (reach) out += "\n" + pressTable(contents, *reach);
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
