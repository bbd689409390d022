// The capture screen on the headless machine: the prompt and the confirmation cell by cell,
// which key is captured, what the key-group sense finds, and what is stored where.

#include "screens/capture_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_test_kit.h"

namespace tarv::screens {
namespace {

using namespace tarv::testing::kit;
using keyfile::KeyBinding;
using tarv::testing::rowText;

// Every row of both tables holds a binding of its own, so a row that changed, or a
// binding written into the wrong row, shows.
keyfile::KeyFileContents distinctBindings() {
  keyfile::KeyFileContents keys;
  // Row 3 of 2P, for example, becomes {23, 102}. 2P's groups run from 21 to 28, above the highest
  // group a capture senses, so a stored capture can never look like 2P's untouched binding.
  for (int i = 0; i < 8; ++i) {
    keys.player1[static_cast<std::size_t>(i)] = {static_cast<float>(i + 1), static_cast<float>(10 * (i + 1))};
    keys.player2[static_cast<std::size_t>(i)] = {static_cast<float>(i + 21), static_cast<float>(100 + i)};
  }
  // Not zero, so that a capture which clears the spacer shows too.
  keys.spacer = 5;
  return keys;
}

// Exact comparison of floats is fine here: the groups and masks are small whole numbers, which a
// float holds exactly.
bool sameBinding(const KeyBinding& a, const KeyBinding& b) { return a.group == b.group && a.mask == b.mask; }

struct CaptureRig : Rig {
  state::RunState state;

  CaptureRig(int playerColumn, int row) {
    startPlatform();
    state.actionNames = state::builtInActionNames();
    state.keys = distinctBindings();
    // Both numbers count from 1: the player's column is 1 or 2 and the row 1 to 8.
    state.cursor = {playerColumn, row};
  }

  // Runs the capture until it returns (true) or waits with nothing scripted left.
  bool run() {
    bool returned = false;
    const RunEnd end = runUntilEnd([&] {
      runCaptureScreen(state);
      returned = true;
    });
    EXPECT_FALSE(end.programEnded);
    return returned;
  }

  // Every row but `row` of `playerColumn` is as it was loaded.
  void expectOnlyRowChanged(int playerColumn, int row) {
    // Built afresh and not copied from state, which the capture has already had in its hands.
    keyfile::KeyFileContents loaded = distinctBindings();
    for (int p = 1; p <= 2; ++p) {
      for (int r = 1; r <= 8; ++r) {
        // The row that was captured is left out; the caller checks that one itself.
        if (p == playerColumn && r == row) continue;
        const auto i = static_cast<std::size_t>(r - 1);
        EXPECT_TRUE(sameBinding(state::tableOf(state.keys, p)[i], state::tableOf(loaded, p)[i]))
            << "player " << p << " row " << r << " changed";
      }
    }
    EXPECT_EQ(state.keys.spacer, 5.0f);
  }

  // Takes the cursor's numbers, which count from 1; the tables count from 0.
  KeyBinding binding(int playerColumn, int row) {
    return state::tableOf(state.keys, playerColumn)[static_cast<std::size_t>(row - 1)];
  }
};

TEST(CaptureScreen, ThePromptNamesThePlayerAndTheActionOnOneRow) {
  struct Case {
    int player, row;
    const char* firstRow;
    const char* why;
  };
  const Case cases[] = {
      {2, 3, "２Ｐの" "ＢＯＭ　" "のキーを変更します", "2P row 3: the label keeps its full-width space"},
      {1, 1, "１Ｐの" "タイム　" "のキーを変更します", "1P row 1"},
      {1, 8, "１Ｐの" "回転　　" "のキーを変更します", "1P row 8: two full-width spaces stand before の"},
      {2, 4, "２Ｐの" "下　　　" "のキーを変更します", "2P row 4: three full-width spaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CaptureRig rig(c.player, c.row);
    EXPECT_FALSE(rig.run()) << "nothing scripted: the capture waits for the new key";
    const machine::TextVram& vram = rig.vram();
    // Each of these characters takes two columns, so 16 of them fill columns 1 to 32. That holds
    // for every action, since the labels are filled up to four characters with full-width spaces.
    const std::vector<std::uint16_t> expected = expectedCodes(c.firstRow);
    ASSERT_EQ(expected.size(), 32u) << "mark 2, Ｐの 4, label 8, のキーを変更します 18 bytes";
    EXPECT_EQ(codesAt(vram, 1, 1, 32), expected);
    EXPECT_EQ(vram.code(1, 33), 0x0020) << "nothing follows the first row";
    EXPECT_EQ(codesAt(vram, 2, 1, 30), expectedCodes("登録したいキーを押してください"));
    EXPECT_EQ(tarv::testing::screenText(vram, 3, 25), std::string(23, '\n')) << "the rest is blank";
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(attributeRow(vram, row), std::string(80, '.')) << row;
  }
  CaptureRig rig(2, 3);
  EXPECT_FALSE(rig.run());
  // The text memory holds a two-byte character as two cells: the JIS row less 0x20 in the low byte
  // and the second JIS byte in the high one, so 0x2121 becomes 0x2101. The right half has 0x80
  // added. Mark 2, Ｐの 4 and ＢＯＭ 6 columns put the space at 13.
  EXPECT_EQ(rig.vram().code(1, 13), 0x2101) << "the U+3000 of ＢＯＭ　 (JIS 0x2121) at columns 13-14";
  EXPECT_EQ(rig.vram().code(1, 14), 0x2181);
}

// One capture by 2P on row 3: the keys before and during the wait, what the confirmation shows,
// and what the row holds afterwards.
struct CaptureCase {
  Batch before;     // delivered before the capture starts: held keys and typed-ahead keys
  Batch newKey;     // what arrives while the capture waits
  std::vector<std::uint16_t> keyRow;  // the confirmation's second row, from column 1
  const char* keyRowText;             // the same row as text
  // Zero can stand for "nothing" because group 0 is never sensed and so never stored.
  int group;        // 0: nothing is stored
  int mask;
  const char* why;
};

// The first list is taken by value, so the caller's stays unchanged while this copy grows.
std::vector<std::uint16_t> plus(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CaptureScreen, ShowsTheKeyStringAndStoresTheSensedGroupAndMask) {
  const std::vector<std::uint16_t> itIs = expectedCodes("です。");
  // Group and mask follow from the key code: A is 0x1D, that is 29 = 3 * 8 + 5, so group 3 and
  // mask 1 << 5 = 32. With S (bit 6) held as well the mask is 32 + 64 = 96. The string shown comes
  // from the new key alone, while the binding comes from whatever is held at the sense; the SHIFT
  // rows show the two apart.
  const CaptureCase cases[] = {
      {{}, hold(kAKey), plus({'a'}, itIs), "aです。", 3, 32,
       "a letter held: A is key code 0x1D, group 3 bit 5"},
      {{}, hold(kUpKey), plus({0x0000, 'H'}, itIs), "\\x00Hです。", 7, 4,
       "a cursor key: 0x00 0x48 shows the glyph of code 0 and H; up is 0x3A, group 7 bit 2"},
      {{}, hold(kF1Key), plus({0x0000, ';'}, itIs), "\\x00;です。", 12, 4,
       "F1 as the new key: 0x00 0x3B; F1 is 0x62, group 12 bit 2"},
      {hold(kSKey), hold(kAKey), plus({'a'}, itIs), "aです。", 3, 96,
       "two keys of one group held: the mask has both bits (S is bit 6)"},
      {hold(kShiftKey), hold(kAKey), plus({'a'}, itIs), "aです。", 14, 1,
       "SHIFT (group 14) held: the highest group wins, with only its own mask"},
      {hold(kUpKey), hold(kAKey), plus({'a'}, itIs), "aです。", 7, 4,
       "a held cursor key outranks the letter's group 3"},
      {join({hold(kShiftKey), hold(kSKey)}), hold(kDKey), plus({'d'}, itIs), "dです。", 14, 1,
       "keys of two lower and one higher group: group 14 alone"},
      {{}, tap(kAKey), plus({'a'}, itIs), "aです。", 0, 0,
       "released before the sense: no group reports it, nothing is stored"},
      {{}, hold(kEscKey), plus({0x001B}, itIs), "\\x1Bです。", 0, 0,
       "ESC is in group 0, which is never sensed; 0x1B is a glyph, not a control action"},
      {{}, hold(kHiraganaA), plus(expectedCodes("あ"), itIs), "あです。", 0, 0,
       "a character from a front end: a two-byte string and no key on the matrix"},
      {tap(kXKey), hold(kZKey), plus({'z'}, itIs), "zです。", 5, 2,
       "a key typed ahead is drained and never captured; Z is 0x29, group 5 bit 1"},
      {join({tap(kReturnKey), tap(kReturnKey), tap(kXKey)}), hold(kAKey), plus({'a'}, itIs), "aです。", 3, 32,
       "repeats of RETURN and keys typed ahead are all drained"},
  };
  // Each case runs twice. The first run gets no acknowledging key and so stops on the
  // confirmation, where the screen can be read; the second gets one and shows what was stored.
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.why);
    {
      CaptureRig rig(2, 3);
      // deliver hands the keys over before the capture starts, while script keeps them until the
      // machine waits. The drain of typed-ahead keys must see the first kind and not the second.
      rig.host.deliver(c.before);
      rig.host.script(c.newKey);
      EXPECT_FALSE(rig.run()) << "no acknowledging key yet: the capture waits on the confirmation";

      const machine::TextVram& vram = rig.vram();
      EXPECT_EQ(codesAt(vram, 1, 1, 14), expectedCodes("押されたキーは"));
      // The codes are compared besides the text, since a glyph of code 0 or 0x1B must really be in
      // the text memory and not just be printed as such.
      EXPECT_EQ(codesAt(vram, 2, 1, c.keyRow.size()), c.keyRow);
      EXPECT_EQ(rowText(vram, 2), c.keyRowText);
      EXPECT_EQ(rowText(vram, 3), "登録します。");
      EXPECT_EQ(rowText(vram, 4), "");
      for (int row = 1; row <= 3; ++row) EXPECT_EQ(attributeRow(vram, row), std::string(80, '.')) << row;
      EXPECT_TRUE(sameBinding(rig.binding(2, 3), distinctBindings().player2[2]))
          << "nothing is stored before the acknowledging key";
    }

    // Any key acknowledges, and the binding is stored.
    CaptureRig acked(2, 3);
    acked.host.deliver(c.before);
    acked.host.script(c.newKey);
    // X only acknowledges. It must not appear in the stored binding, which still belongs to the
    // keys held when the new key arrived.
    acked.host.script(tap(kXKey));
    EXPECT_TRUE(acked.run());
    const KeyBinding stored = acked.binding(2, 3);
    if (c.group == 0) {
      // The row still holds {23, 102} from distinctBindings; it must not be overwritten with
      // zeros.
      EXPECT_TRUE(sameBinding(stored, distinctBindings().player2[2])) << "the row keeps its binding";
    } else {
      EXPECT_EQ(stored.group, static_cast<float>(c.group));
      EXPECT_EQ(stored.mask, static_cast<float>(c.mask));
    }
    acked.expectOnlyRowChanged(2, 3);
    // One line end for each of the 25 rows and no text before it: the confirmation is gone.
    EXPECT_EQ(tarv::testing::screenText(acked.vram()), std::string(25, '\n')) << "the capture ends on a cleared screen";
  }
}

TEST(CaptureScreen, ControlBytesOfTheKeyStringActOnTheScreen) {
  struct Case {
    Key key;
    int itIsRow;
    int itIsColumn;
    const char* why;
  };
  // The key string starts at row 2, column 1. RETURN moves on to row 3, so 登録します。 follows in row
  // 4; TAB stays in row 2 and stops at the next eight-column step.
  const Case cases[] = {
      {kReturnKey, 3, 1, "RETURN as the new key: 0x0D is a line end, so です。 stands a row lower"},
      {kTabKey, 2, 9, "TAB: spaces up to column 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CaptureRig rig(1, 2);
    // No acknowledging key is scripted, so the run stops with the confirmation still on the
    // screen.
    rig.host.script(hold(c.key));
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(codesAt(rig.vram(), c.itIsRow, c.itIsColumn, 6), expectedCodes("です。"));
    EXPECT_EQ(rowText(rig.vram(), c.itIsRow + 1), "登録します。");
  }
}

TEST(CaptureScreen, TheSenseFollowsTheNewKeyAtOnceAndCoversGroupsOneToFifteen) {
  // Code 0x78 is 120 = 15 * 8 + 0, so group 15 with mask 1. A in group 3 is held at the same time,
  // and the higher group must win.
  CaptureRig rig(1, 5);
  // A key of the last group (code 0x78, group 15) held while A arrives.
  rig.host.deliver({Keystroke::press(0x78)});
  rig.host.script(hold(kAKey));
  rig.host.script(tap(kXKey));
  EXPECT_TRUE(rig.run());
  EXPECT_EQ(rig.binding(1, 5).group, 15.0f) << "group 15 is sensed";
  EXPECT_EQ(rig.binding(1, 5).mask, 1.0f);
  // Sensing group 0 too would make 16, and a second sweep, for instance after the acknowledging
  // key, 30.
  EXPECT_EQ(rig.host.senses, 15) << "groups 1 to 15, once each";
  rig.expectOnlyRowChanged(1, 5);
}

TEST(CaptureScreen, ACaptureThatSensesNothingDoesNotReuseAnEarlierOne) {
  CaptureRig rig(1, 1);
  rig.host.script(hold(kAKey));
  // A must be released before the second capture; still held, it would be sensed again there, and
  // the test could not tell a fresh result from a leftover one.
  rig.host.script(join({releaseOf(kAKey), tap(kXKey)}));
  ASSERT_TRUE(rig.run());
  ASSERT_EQ(rig.binding(1, 1).group, 3.0f) << "the first capture found A";

  // Same rig and same state on purpose: anything the first capture left behind is still there for
  // the second.
  rig.state.cursor = {1, 2};
  rig.host.script(tap(kZKey));  // released before the sense
  rig.host.script(tap(kXKey));
  ASSERT_TRUE(rig.run());
  // The row must still be {2, 20} as loaded.
  EXPECT_TRUE(sameBinding(rig.binding(1, 2), distinctBindings().player1[1]))
      << "row 2 keeps its own binding, not the earlier capture's 3,32";
}

TEST(CaptureScreen, AKeyPressedAsSoonAsThePromptShowsIsTheCapturedKey) {
  // A user who reacts to the prompt the moment it is visible: the key must not fall into
  // the drain of keys typed ahead, so the prompt may only show once the drain is over.
  CaptureRig rig(1, 4);
  // Presents can come many times while the prompt stands, so this makes sure A is delivered once
  // only.
  bool typed = false;
  rig.host.onPresent = [&] {
    // The second line of the prompt is the one watched for, so the key comes as soon as the user
    // can read what to do.
    if (!typed && rowText(rig.vram(), 2) == "登録したいキーを押してください") {
      typed = true;
      rig.host.deliver(hold(kAKey));
    }
  };
  // X is meant to acknowledge. If the drain swallowed A, X would be taken as the new key, nothing
  // would be left to acknowledge it, and run would return false.
  rig.host.script(tap(kXKey));
  EXPECT_TRUE(rig.run());
  // Without this check a prompt that never appeared would look like a capture that lost the key.
  ASSERT_TRUE(typed) << "the prompt was shown";
  EXPECT_EQ(rig.binding(1, 4).group, 3.0f) << "A, typed when the prompt showed, was captured";
  EXPECT_EQ(rig.binding(1, 4).mask, 32.0f);
}

}  // namespace
}  // namespace tarv::screens
