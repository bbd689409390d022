#include <algorithm>

#include "keystore/load_and_save.h"
#include "plvkey/actions.h"
#include "plvkey/binding_keys.h"
#include "plvkey/binding_problems.h"
#include "plvkey/commands/commands.h"
#include "plvkey/commands/key_choice.h"
#include "plvkey/commands/key_file_messages.h"
#include "plvkey/commands/key_file_store.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/shown_number.h"
#include "state/action_names.h"

namespace tarv::plvkey::commands {

int runSet(const CommandLine& line, std::ostream& out, std::ostream& err, const EmulatorReach* reach) {
  const std::optional<int> player = findPlayer(line.operands[0]);
  if (!player) {
    return reportUsageError(Command::kSet, "unknown player '" + line.operands[0] + "': use 1p or 2p (or 1, 2)", err);
  }
  const std::optional<int> row = findActionRow(line.operands[1]);
  if (!row) {
    return reportUsageError(Command::kSet,
                            "unknown action '" + line.operands[1] +
                                "': use a row number 1-8 or one of time, laser, bomb, down, up, right, left, rotate",
                            err);
  }
  const std::vector<std::string> keyNames(line.operands.begin() + 2, line.operands.end());
  const auto chosen = bindingForKeys(keyNames);
  if (const auto* refused = std::get_if<KeyChoiceError>(&chosen)) {
    return reportUsageError(Command::kSet, refused->message, err);
  }
  const keyfile::KeyBinding binding = std::get<keyfile::KeyBinding>(chosen);

  // The store that read the file replaces it: through no link the read did not go through.
  const auto store = keyFileStoreOf(line);
  keyfile::KeyFileContents contents;
  if (!readKeyFileFor(*store, contents, err)) return kExitFileError;
  const BindingRef ref{*player, *row};
  bindingAt(contents, ref) = binding;
  if (!saveKeyFileFor(*store, contents, err)) return kExitFileError;

  const std::string who = std::string(playerName(ref.player)) + " " + std::string(state::actionOfRow(ref.row).name);
  out << who << ": " << bindingLegends(bindingKeys(binding)) << " (" << shownNumber(binding.group) << ","
      << shownNumber(binding.mask) << ")\n";
  // The binding is written either way, as tarv's capture would store it; what it now
  // shares is worth knowing.
  for (const Problem& problem : findProblems(contents, reach)) {
    if (std::find(problem.bindings.begin(), problem.bindings.end(), ref) == problem.bindings.end()) continue;
    if (problem.kind != ProblemKind::kSharedKey && problem.kind != ProblemKind::kBothPlayers &&
        problem.kind != ProblemKind::kUnreachable) {
      continue;
    }
    err << "plvkey: " << (problem.isNote() ? "note: " : "warning: ") << describeProblem(problem) << "\n";
  }
  if (binding.group == 0.0f) {
    err << "plvkey: note: tarv's own key capture never records keys of group 0 (ESC and 1 to 7)\n";
  }
  return kExitOk;
}

}  // namespace tarv::plvkey::commands
