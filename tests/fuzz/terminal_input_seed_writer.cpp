// Writes the terminal input fuzzer's seeds into the folder its argument names: scripts of
// reads (terminal_input_script.h) with what terminals send, whole and cut up, either side
// of the ESC timeout, in each way the run can be set.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "terminal_input_script.h"

namespace {

using namespace tarv::fuzz;
using namespace std::string_view_literals;

// Gaps, by index of kGaps.
constexpr int kAtOnce = 0, k10ms = 2, k49ms = 3, k50ms = 4, k51ms = 5, k200ms = 6;

void save(const std::string& folder, const char* name, const ScriptWriter& script) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(script.bytes().data()), static_cast<std::streamsize>(script.bytes().size()));
}

// The keys the legacy forms name: cursor, editing, function and keypad keys in xterm's,
// VT220's, rxvt's and the Linux console's sequences, with modifiers, and control bytes.
constexpr std::string_view kLegacyKeys[] = {
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOD", "\x1b[H", "\x1b[F", "\x1b[1~", "\x1b[4~",
    "\x1b[2~", "\x1b[3~", "\x1b[5~", "\x1b[6~", "\x1b[7~", "\x1b[8~", "\x1bOP", "\x1bOS", "\x1b[15~", "\x1b[21~",
    "\x1b[23~", "\x1b[24~", "\x1b[25~", "\x1b[34~", "\x1b[[A", "\x1b[[E", "\x1b[1;2P", "\x1b[15;2~", "\x1b[1;5A",
    "\x1b[1;3B", "\x1b[1;8H", "\x1b[3;2~", "\x1b[Z", "\x1b[2$", "\x1b[23^", "\x1b[5@", "\x1b[a", "\x1bOb",
    "\x1bOp", "\x1bOy", "\x1bOj", "\x1bOM", "\x1bO2P", "\x1b[57361u", "\x1b[57361;5u", "\x1b[57362u", "\x7f",
    "\x08", "\x09", "\x0d", "\x0a", "\x01", "\x1a", "\x1c", "\x1f", "\x00"sv, "\x1bx", "\x1b\x7f", "\x1b\x0d",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_input_seed_writer FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];

  // A paste read whole while the tool takes a key now and then: ASCII on the JIS layout,
  // Japanese text, half-width kana.
  save(folder, "paste",
       ScriptWriter(run::kQuitTrap)
           .read("Hello, World! ABC xyz 0123 !\"#$%&'()=~|`{}*+<>?_\\ \xe3\x81\x82\xe3\x81\x84\xe6\xbc\xa2"
                 "\xe5\xad\x97 \xef\xbd\xb1\xef\xbd\xb2\r\t",
                 kAtOnce, 1)
           .read("abc", k200ms, 7));

  ScriptWriter whole(run::kQuitTrap);
  ScriptWriter bytewise(run::kQuitTrap);
  for (const std::string_view keys : kLegacyKeys) {
    whole.read(keys, k200ms, 2);
    bytewise.bytewise(keys, k10ms, 1);
  }
  save(folder, "legacy_keys", whole);
  save(folder, "legacy_keys_bytewise", bytewise);

  // ESC and what follows it just before, at and after the timeout.
  save(folder, "escape_timeout",
       ScriptWriter(run::kQuitTrap)
           .read("\x1b", k200ms, 0).read("x", k49ms, 2)
           .read("\x1b", k200ms, 0).read("x", k50ms, 2)
           .read("\x1b", k200ms, 0).read("x", k51ms, 2)
           .read("\x1b\x1b", k200ms, 0).read("[A", k49ms, 2)
           .read("\x1b\x1b", k200ms, 0).read("", k50ms, 2)
           .read("\x1b[", k200ms, 0).read("", k50ms, 2)
           .read("\x1bO", k200ms, 0).read("P", k51ms, 2)
           .read("\x1b[1;", k200ms, 0).read("5A", k49ms, 2));

  // The kitty keyboard protocol: its flags and the device attributes answered, then presses,
  // repeats and releases, the modifier keys alone, text that comes as text.
  save(folder, "kitty_reports",
       ScriptWriter(run::kQuitTrap | run::kKeyboardProtocol)
           .read("\x1b[?11u\x1b[?62;22c", kAtOnce, 1)
           .read("\x1b[97u\x1b[97;1:3u", k200ms, 3)
           .read("\x1b[57441u\x1b[97;2u\x1b[97;2:2u\x1b[97;2:3u\x1b[57441;2:3u", k200ms, 3)
           .read("\x1b[A\x1b[1;1:3A\x1b[P\x1b[1;1:3P\x1b[13u\x1b[13;1:3u", k200ms, 4)
           .read("\x1b[27u\x1b[27;1:3u\x1b[57399u\x1b[57399;1:3u\x1b[57427~\x1b[57427;1:3~", k200ms, 4)
           .read("\x1b[57442u\x1b[99;5u\x1b[99;5:3u\x1b[57442;5:3u", k200ms, 3)
           .read("\x1b[57358u\x1b[57358;65:3u\x1b[97;65u\x1b[97;65:3u", k200ms, 3)
           .read("\xe3\x81\x82" "a\x1b[49u", k200ms, 2)
           .read("\x1b[49;1:3u", k200ms, 2));

  // Keys typed ahead, then the protocol found on, then its reports.
  save(folder, "protocol_midway",
       ScriptWriter(run::kQuitTrap)
           .read("Ab\x1b[1;2A", kAtOnce, 1)
           .read("\x1b[98u\x1b[98;1:3u", k200ms, 3, Before::KeyboardProtocolOn));

  // Every trap on, user trap 15 on A with no shift: CTRL+S and the pause, INS within it,
  // a key that ends it, STOP, the trapped keys and A with and without SHIFT.
  save(folder, "pause_and_traps",
       ScriptWriter(run::kQuitTrap | run::kFixedTraps | run::kUserTrap, 0x1D)
           .read("q\x13", kAtOnce, 2)
           .read("\x1b[2~", k200ms, 2)
           .read("w", k200ms, 2)
           .read("e\x03r", k200ms, 3)
           .read("\x1bOP\x1b[A\x1b[F\x1b[1;2P", k200ms, 5)
           .read("aAa", k200ms, 4)
           .read("\x1b[1;5S\x1b[57361;5u", k200ms, 3));

  // Replies to the host's queries among keys: a cursor report asked for (one that looks
  // like Shift+F3 too), one not asked for, device attributes and status, mode reports.
  save(folder, "replies",
       ScriptWriter(run::kQuitTrap)
           .read("\x1b[12;40R" "a", k200ms, 2, Before::CursorReportAsked)
           .read("\x1b[1;2R", k200ms, 2, Before::CursorReportAsked)
           .read("\x1b[1;2R", k200ms, 2)
           .read("\x1b[?1;2c\x1b[>41;330;0c\x1b[0n\x1b[8;25;80t\x1b[?2026;2$y\x1b[?0u", k200ms, 2));

  // Key strings from standard input: the keyboard's keys fill the key buffer, which
  // nothing takes from, past its room.
  save(folder, "key_strings_from_elsewhere",
       ScriptWriter(run::kQuitTrap | run::kKeyStringsFromElsewhere)
           .read(std::string(300, 'k') + "\x1b[A\xe3\x81\x82", kAtOnce, 2));

  // Sequences too long or broken, UTF-8 that is no character, C1 controls.
  save(folder, "malformed",
       ScriptWriter(run::kQuitTrap)
           .read("\x1b[" + std::string(70, '1') + "A" + "x", k200ms, 2)
           .read("\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17A" "y", k200ms, 2)
           .read("\x1b[1:2:3:4:5:6:7:8:9u\x1b[ $A\x1b[?1;2\x1b" "z", k200ms, 2)
           .read("\xe3\x81" "a\xc2\x80\xed\xa0\x80\xf5\x90\x80\x80\xff\xc0\xaf" "b", k200ms, 2)
           .read("\x1b\xe3\x81\x82\x1b[[\x1b[[Z\x1bO;\x1b[99999999999999A", k200ms, 2));

  // A stop while keys are held and others wait, with the protocol on and without.
  save(folder, "suspend",
       ScriptWriter(run::kQuitTrap)
           .read("\x1b[1;8A" "abc", kAtOnce, 1)
           .read("d", k200ms, 1, Before::Suspended)
           .read("\x1b[57441u\x1b[97;2u", k200ms, 1, Before::KeyboardProtocolOn)
           .read("\x1b[98;2u", k200ms, 1, Before::Suspended)
           .read("\x1b[98;2:3u\x1b[57441;2:3u", k200ms, 2));
  return 0;
}
