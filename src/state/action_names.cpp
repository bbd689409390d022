#include "state/action_names.h"

#include <stdexcept>

#include "encoding/text_encoding.h"

namespace tarv::state {

namespace {

constexpr Action kActions[kActionCount] = {
    {1, "time", "タイム"}, {2, "laser", "レーザー"}, {3, "bomb", "ＢＯＭ"}, {4, "down", "下"},
    {5, "up", "上"},       {6, "right", "右"},        {7, "left", "左"},     {8, "rotate", "回転"},
};

constexpr std::size_t kLabelBytes = 8;

ActionNames convertLabels() {
  static const std::string kPad = encoding::sjis("　");
  ActionNames names;
  for (const Action& action : kActions) {
    std::string& name = names[static_cast<std::size_t>(action.row - 1)];
    name = encoding::sjis(action.label);
    while (name.size() < kLabelBytes) name += kPad;
    // Every cell of the selection screen is as wide as its label, and a redraw must cover
    // the whole cell: a label of another width is a defect of the build.
    if (name.size() != kLabelBytes) {
      throw std::logic_error("an action label is not four full-width characters or fewer");
    }
  }
  return names;
}

}  // namespace

std::span<const Action> actions() { return kActions; }

const Action& actionOfRow(int row) { return kActions[row - 1]; }

const ActionNames& builtInActionNames() {
  static const ActionNames names = convertLabels();
  return names;
}

}  // namespace tarv::state
