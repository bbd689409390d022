// Keys that reach the tool in one read of the terminal: the whole tool on the headless
// machine, with the terminal's bytes (legacy sequences, or kitty keyboard protocol reports)
// going the real input path. The key a capture shows is the key it stores, whatever comes
// with it in the same read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tool.h"
#include "support/screen_test_kit.h"
#include "support/scratch_directory.h"
#include "support/terminal_bytes_host.h"
#include "support/tool_rig.h"

namespace tarv::app {
namespace {

using tarv::testing::canonicalKeyFile;
using tarv::testing::rowText;
using tarv::testing::TerminalBytesHost;
using tarv::testing::withLine;

// kitty keyboard protocol reports: CSI code u, or CSI code ; mods : event u.
std::string report(int code, int mods = 1, int event = 1) {
  if (mods == 1 && event == 1) return "\x1b[" + std::to_string(code) + "u";
  return "\x1b[" + std::to_string(code) + ";" + std::to_string(mods) + ":" + std::to_string(event) + "u";
}
std::string tapOf(int code) { return report(code) + report(code, 1, 3); }
const std::string kF11Press = "\x1b[23~";
const std::string kF11Release = "\x1b[23;1:3~";
const std::string kKittyF1 = "\x1b[P\x1b[1;1:3P";
constexpr int kLeftControl = 57442;
constexpr int kLeftShift = 57441;

// The whole tool in a directory of its own, fed reads of terminal bytes.
struct ReadsRig {
  testing::ScratchWorkingDirectory directory;
  machine::Machine machine;
  TerminalBytesHost host{machine};
  platform::run::PlatformSession session{machine, host};
  state::RunState state;
  // The confirmation's key row, as it stood each time the confirmation was complete.
  std::vector<std::string> shown;

  ReadsRig() {
    directory.write("plv_key.dat", canonicalKeyFile());
    host.onPump = [this](platform::run::Host::PumpPoint) {
      if (rowText(machine.vram, 1) == "押されたキーは" && rowText(machine.vram, 3) == "登録します。") {
        const std::string row = rowText(machine.vram, 2);
        if (shown.empty() || shown.back() != row) shown.push_back(row);
      }
    };
  }

  testing::kit::RunEnd run() { return testing::kit::runUntilEnd([this] { runTool(state); }); }
};

struct OneRead {
  bool keyboardProtocol;
  std::string write;       // what arrives in one read once the capture prompt shows
  std::string acknowledge; // the read that then acknowledges, when the write did not
  const char* shown;       // the confirmation's key row
  const char* stored;      // 1P row 1, line 1 of the key file
  const char* why;
};

TEST(KeystrokeOrder, ACaptureStoresTheKeyItShowsWhateverArrivesInTheSameRead) {
  const OneRead cases[] = {
      {false, "a" + kF11Press, "x", "aです。", "3,32",
       "a, then F11: vf·1 (group 10) is not yet down when the groups are sensed for a"},
      {false, "ax", "", "aです。", "3,32", "a, then x: x acknowledges, and only then goes down"},
      {false, "A" "\x01", "", "Aです。", "14,1",
       "a capital, then CTRL+A: SHIFT was held with A, CTRL was not yet (CTRL+A acknowledges)"},
      {false, "hello, world", "", "hです。", "4,4",
       "pasted text: h (group 4 bit 2) is captured, e acknowledges, the rest reaches the selection screen"},
      {true, tapOf('a') + report(kLeftControl) + report(kLeftControl, 5, 3), tapOf('x'), "aです。", "3,32",
       "a pressed and released, then CTRL pressed and released: CTRL comes after the sense"},
      {true, tapOf('a') + kF11Press + kF11Release, tapOf('x'), "aです。", "3,32",
       "a pressed and released, then F11 pressed and released"},
      {true, report('a') + report('s') + report('a', 1, 3) + report('s', 1, 3), "", "aです。", "3,32",
       "a, then s while a is down: s is not down yet at a's sense (and it acknowledges)"},
      {true, report(kLeftShift) + report('a', 2) + report('a', 2, 3) + report(kLeftShift, 2, 3) + tapOf('z'), "",
       "Aです。", "14,1", "SHIFT+a, then z: SHIFT is still down for A, and z acknowledges"},
  };
  for (const OneRead& c : cases) {
    SCOPED_TRACE(c.why);
    ReadsRig rig;
    if (c.keyboardProtocol) rig.host.useKeyboardProtocol();
    rig.host.scriptRead("");
    rig.host.scriptRead(c.keyboardProtocol ? tapOf(13) : "\r");  // RETURN on 1P row 1
    rig.host.scriptRead(c.write);
    if (!c.acknowledge.empty()) rig.host.scriptRead(c.acknowledge);
    rig.host.scriptRead(c.keyboardProtocol ? kKittyF1 : "\x1bOP");  // F1 saves and ends
    const testing::kit::RunEnd end = rig.run();
    ASSERT_TRUE(end.programEnded) << "the run waited with " << rig.host.scriptedReadsLeft() << " reads left";
    EXPECT_EQ(rig.shown, std::vector<std::string>{c.shown});
    EXPECT_EQ(rig.directory.read("plv_key.dat"), withLine(canonicalKeyFile(), 1, c.stored));
  }
}

TEST(KeystrokeOrder, KeysTypedAheadOfThePromptAreStillDrained) {
  // RETURN and more keys in one read: the drain takes them all, and the capture waits for
  // a fresh key.
  ReadsRig rig;
  rig.host.scriptRead("");
  rig.host.scriptRead("\rqwe");
  rig.host.scriptRead("a");
  rig.host.scriptRead("x");
  rig.host.scriptRead("\x1bOP");
  ASSERT_TRUE(rig.run().programEnded);
  EXPECT_EQ(rig.shown, std::vector<std::string>{"aです。"});
  EXPECT_EQ(rig.directory.read("plv_key.dat"), withLine(canonicalKeyFile(), 1, "3,32"));
}

TEST(KeystrokeOrder, StopBehindTypedKeysEndsTheRunWithTheKeysBeforeItTaken) {
  // Down, Down, then CTRL+C in one read: the highlight moves twice, then STOP ends the run
  // through the exit screen; nothing after STOP is read.
  ReadsRig rig;
  rig.host.scriptRead("");
  rig.host.scriptRead("\x1b[B\x1b[B\x03\r");
  const testing::kit::RunEnd end = rig.run();
  ASSERT_TRUE(end.programEnded);
  EXPECT_EQ(rig.state.cursor.row, 3);
  EXPECT_EQ(rowText(rig.machine.vram, 2), "end program");
  EXPECT_EQ(rig.directory.read("plv_key.dat"), canonicalKeyFile());
}

TEST(KeystrokeOrder, CtrlSInTheSameReadPausesBeforeTheKeyAfterItArrives) {
  // CTRL+S and then a in one read: the pause stands first, and a ends it (consumed, as any
  // key that ends the pause); only the next key is captured.
  ReadsRig rig;
  rig.host.scriptRead("");
  rig.host.scriptRead("\r");
  rig.host.scriptRead("\x13" "a");
  rig.host.scriptRead("z");
  rig.host.scriptRead("x");
  rig.host.scriptRead("\x1bOP");
  ASSERT_TRUE(rig.run().programEnded);
  EXPECT_EQ(rig.shown, std::vector<std::string>{"zです。"});
  EXPECT_EQ(rig.directory.read("plv_key.dat"), withLine(canonicalKeyFile(), 1, "5,2"));
}

}  // namespace
}  // namespace tarv::app
