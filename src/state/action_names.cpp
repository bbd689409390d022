#include "state/action_names.h"

#include <stdexcept>

namespace tarv::state {

namespace {

// Four full-width characters each, padded with U+3000 where the word is shorter.
constexpr std::array<std::string_view, kActionCount> kLabelsUtf8 = {
    "タイム　", "レーザー", "ＢＯＭ　", "下　　　", "上　　　", "右　　　", "左　　　", "回転　　",
};

constexpr std::size_t kLabelBytes = 8;

ActionNames convertLabels() {
  ActionNames names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = encoding::sjis(kLabelsUtf8[i]);
    // Every cell of the selection screen is as wide as its label, and a redraw must cover
    // the whole cell: a label of another width is a defect of the build.
    if (names[i].size() != kLabelBytes) {
      throw std::logic_error("an action label is not eight bytes of Shift-JIS");
    }
  }
  return names;
}

}  // namespace

const ActionNames& builtInActionNames() {
  static const ActionNames names = convertLabels();
  return names;
}

}  // namespace tarv::state
