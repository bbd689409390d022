// The whole tool on the headless machine, driven by a random walk of keys (highlight moves,
// captures of all kinds of keys, the pause), its every frame drawn through the presenter
// onto model terminals that are resized now and then: whatever the terminal shows after
// every frame is the VRAM, cell for cell and attribute for attribute.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/display/presenter.h"
#include "support/screen_model.h"
#include "support/terminal_check.h"
#include "support/tool_rig.h"
#include "support/vram_text.h"

namespace tarv::testing {
namespace {

using host::display::Presenter;
using host::display::TerminalSize;

// "α" from a kana-kanji front end: an ambiguous-width pair on the confirmation screen.
constexpr kit::Key kGreekAlpha{machine::key::kNone, 2, {0x83, 0xBF}, "α"};

kit::Batch ctrlS() {
  return {machine::Keystroke::press(machine::key::kCtrl), machine::Keystroke{machine::key::kS, true, 1, {0x13, 0}},
          machine::Keystroke::release(machine::key::kS), machine::Keystroke::release(machine::key::kCtrl)};
}

bool rowHasText(const machine::TextVram& vram, int row) {
  for (int column = 1; column <= machine::kTextColumns; ++column) {
    if (vram.code(row, column) != machine::kBlankCode && (vram.attribute(row, column) & machine::kAttrShown) != 0) {
      return true;
    }
  }
  return false;
}

struct Terminal {
  ScreenModel::AmbiguousWidth ambiguous;
  const char* name;
  // Keys whose key string shows as a one-column look-alike of doubtful width (ESC, the
  // function keys' 0x80): a terminal that draws such characters wide cannot show them in
  // one column, so that walk leaves them out.
  bool lookAlikes;
};

TEST(ToolWalk, EveryFrameOnTheTerminalIsTheVram) {
  const Terminal terminals[] = {
      {ScreenModel::AmbiguousWidth::Narrow, "ambiguous drawn narrow", true},
      {ScreenModel::AmbiguousWidth::Wide, "ambiguous drawn wide", false},
  };
  const TerminalSize sizes[] = {{25, 80}, {25, 80}, {24, 80}, {24, 80}, {30, 100}, {26, 81}, {25, 70}, {20, 60}};
  for (const Terminal& terminal : terminals) {
    SCOPED_TRACE(terminal.name);
    std::vector<kit::Batch> keys = {kit::tap(kit::kUpKey),    kit::tap(kit::kDownKey),   kit::tap(kit::kDownKey),
                                    kit::tap(kit::kLeftKey),  kit::tap(kit::kRightKey),  kit::tap(kit::kReturnKey),
                                    kit::tap(kit::kReturnKey), kit::tap(kit::kAKey),     kit::tap(kit::kTabKey),
                                    kit::tap(kit::kSpaceKey), kit::tap(kit::kHiraganaA), kit::tap(kGreekAlpha),
                                    kit::tap(kit::kHomeKey),  ctrlS()};
    if (terminal.lookAlikes) {
      keys.push_back(kit::tap(kit::kEscKey));
      keys.push_back(kit::tap(kit::kF3Key));
    }
    ToolRig rig;
    std::uint32_t seed = 2024;
    const auto next = [&seed](std::uint32_t n) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % n;
    };
    for (int i = 0; i < 400; ++i) rig.host.script(keys[next(static_cast<std::uint32_t>(keys.size()))]);

    Presenter presenter;
    ScreenModel model(25, 80, terminal.ambiguous);
    int frames = 0;
    int resizes = 0;
    int prompts = 0;
    int confirmations = 0;
    const std::uint16_t promptMark = leftCodeOf("登");  // the prompt's second row
    const std::uint16_t confirmationMark = leftCodeOf("押");
    std::string failure;
    rig.host.onPresent = [&] {
      if (!failure.empty()) return;
      if (next(12) == 0) {
        const TerminalSize size = sizes[next(std::size(sizes))];
        presenter.resize(size);
        model.resize(size.rows, size.columns);
        ++resizes;
      }
      if (rig.machine.vram.code(2, 1) == promptMark) ++prompts;
      if (rig.machine.vram.code(1, 1) == confirmationMark) ++confirmations;
      std::string out;
      presenter.render(rig.machine.vram, out);
      model.feed(out);
      ++frames;
      const TerminalSize size = presenter.size();
      const bool notice = presenter.noticeShown();
      const int columns = std::min(size.columns, 80);
      const int rows = std::min(size.rows - (notice && size.rows <= 25 ? 1 : 0), 25);
      failure = differencesFromVram(model, rig.machine.vram, rows, columns, presenter.firstShownRow());
      // On 24 rows, no row with text on it is out of sight (the tool never uses both the
      // first and the last).
      if (size.rows == 24 && !notice) {
        const int first = presenter.firstShownRow();
        for (const int row : {1, 25}) {
          if (rowHasText(rig.machine.vram, row) && (row < first || row >= first + 24)) {
            failure += "screen row " + std::to_string(row) + " has text and is out of sight\n";
          }
        }
      }
      if (!model.unexpected().empty()) failure += model.unexpected().front();
      if (model.scrolls() != 0) failure += "the terminal scrolled";
      if (notice && model.rowText(size.rows).rfind("tarv needs", 0) != 0) failure += "the notice is gone";
      if (!failure.empty()) {
        failure = "frame " + std::to_string(frames) + " on " + std::to_string(size.columns) + "x" +
                  std::to_string(size.rows) + ":\n" + failure;
      }
    };
    const kit::RunEnd end = rig.run();
    EXPECT_TRUE(end.waitedWithNothingLeft);
    EXPECT_EQ(failure, "");
    EXPECT_GT(frames, 150);
    EXPECT_GT(resizes, 10);
    EXPECT_GT(prompts, 20);
    EXPECT_GT(confirmations, 20);
  }
}

}  // namespace
}  // namespace tarv::testing
