// The decoder fed the reports a kitty keyboard protocol terminal sends with flags 1, 2 and 8
// (disambiguate, event types, every key as an escape code): which host key each names, its
// modifiers and event type, and that only reports are marked as such.

#include <gtest/gtest.h>

#include "host/keys/kitty/keyboard_protocol.h"
#include "host/keys/terminal_decoder.h"
#include "support/input_test_support.h"

namespace tarv::testing {
namespace {

using host::keys::HostKey;
using host::keys::HostKeyEvent;
using host::keys::KeyEventType;
using host::keys::TerminalDecoder;
namespace mod = host::keys::modifier;

// Builds an event with the report mark set, which is the last value in the initialiser. Events are
// compared whole, so a decoder that found the right key but left the mark off would still fail the
// rows that use this.
HostKeyEvent reported(HostKey key, char32_t c = 0, std::uint8_t mods = 0, KeyEventType type = KeyEventType::Press) {
  return HostKeyEvent{key, c, mods, type, true};
}
// Leaves the event type and the report mark at their defaults. A row that expects this therefore
// also checks that typed or pasted text is not marked as a report.
HostKeyEvent text(char32_t c, std::uint8_t mods = 0) { return HostKeyEvent{HostKey::Character, c, mods}; }
constexpr auto kRelease = KeyEventType::Release;
constexpr auto kRepeat = KeyEventType::Repeat;

// Each call makes a new decoder and switches the protocol on before the first byte goes in, so an
// unfinished sequence or a pending reply from one row cannot reach the next.
std::vector<HostKeyEvent> decodeWithProtocol(const std::vector<std::uint8_t>& bytes) {
  TerminalDecoder decoder;
  decoder.setKeyboardProtocol(true);
  return decodeAll(decoder, bytes);
}

TEST(KittyReports, EachReportNamesItsHostKey) {
  struct Case {
    const char* sent;
    const char* bytes;
    std::vector<HostKeyEvent> expected;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"a", "1b 5b 39 37 75", {reported(HostKey::Character, 'a')}, "a text key by its code point"},
      {"a released", "1b 5b 39 37 3b 31 3a 33 75", {reported(HostKey::Character, 'a', 0, kRelease)},
       "event type 3 after the modifiers"},
      {"a repeated", "1b 5b 39 37 3b 31 3a 32 75", {reported(HostKey::Character, 'a', 0, kRepeat)}, "event type 2"},
      {"Shift+a", "1b 5b 39 37 3b 32 75", {reported(HostKey::Character, 'a', mod::kShift)},
       "the unshifted code point, Shift as a modifier"},
      {"Shift+a, alternate keys", "1b 5b 39 37 3a 36 35 3b 32 75", {reported(HostKey::Character, 'a', mod::kShift)},
       "the shifted key as a sub-parameter changes nothing"},
      {"a with its text", "1b 5b 39 37 3b 31 3b 39 37 75", {reported(HostKey::Character, 'a')},
       "a third parameter (associated text) is ignored"},
      {"Caps Lock on, a", "1b 5b 39 37 3b 36 35 75", {reported(HostKey::Character, 'a', mod::kCapsLock)},
       "the lock state is kept for the letter's case"},
      {"Ctrl+C", "1b 5b 35 37 34 34 32 75 1b 5b 39 39 3b 35 75",
       {reported(HostKey::LeftControl), reported(HostKey::Character, 'c', mod::kCtrl)},
       "the Ctrl key itself comes first, then c with Ctrl"},
      {"Left Shift down and up", "1b 5b 35 37 34 34 31 75 1b 5b 35 37 34 34 31 3b 32 3a 33 75",
       {reported(HostKey::LeftShift), reported(HostKey::LeftShift, 0, mod::kShift, kRelease)},
       "a modifier key alone, its release still carrying its own bit"},
      {"Right Shift", "1b 5b 35 37 34 34 37 75", {reported(HostKey::RightShift)}, "the other side is another key"},
      {"Right Alt", "1b 5b 35 37 34 34 39 75", {reported(HostKey::RightAlt)}, "Alt keys"},
      {"Left Meta", "1b 5b 35 37 34 34 36 75", {reported(HostKey::LeftMeta)}, "Meta keys"},
      {"AltGr", "1b 5b 35 37 34 35 33 75", {reported(HostKey::AltGraph)}, "ISO_Level3_Shift"},
      {"Super", "1b 5b 35 37 34 34 34 75", {}, "the PC-9801 has no such key"},
      {"Caps Lock", "1b 5b 35 37 33 35 38 3b 36 35 75", {reported(HostKey::CapsLock, 0, mod::kCapsLock)},
       "the lock key itself"},
      {"Up, then its release", "1b 5b 41 1b 5b 31 3b 31 3a 33 41",
       {reported(HostKey::Up), reported(HostKey::Up, 0, 0, kRelease)}, "cursor keys keep their legacy form"},
      {"F1 released", "1b 5b 31 3b 31 3a 33 50", {reported(host::keys::functionKey(1), 0, 0, kRelease)},
       "F1 keeps CSI P"},
      {"F3", "1b 5b 31 33 7e", {reported(host::keys::functionKey(3))}, "F3 is CSI 13~"},
      {"Enter, Escape, Tab, Backspace", "1b 5b 31 33 75 1b 5b 32 37 75 1b 5b 39 75 1b 5b 31 32 37 75",
       {reported(HostKey::Enter), reported(HostKey::Escape), reported(HostKey::Tab), reported(HostKey::Backspace)},
       "with flag 8 they are numbered by their control codes"},
      {"KP 7", "1b 5b 35 37 34 30 36 75", {reported(HostKey::Keypad, '7')}, "keypad digits with Num Lock on"},
      {"KP Home", "1b 5b 35 37 34 32 33 75", {reported(HostKey::Keypad, '7')}, "the same key with Num Lock off"},
      {"KP Enter", "1b 5b 35 37 34 31 34 75", {reported(HostKey::Keypad, '\r')}, "keypad Enter"},
      {"KP Begin, both forms", "1b 5b 45 1b 5b 35 37 34 32 37 7e",
       {reported(HostKey::Keypad, '5'), reported(HostKey::Keypad, '5')}, "the middle key: CSI E and CSI 57427~"},
      {"F13", "1b 5b 35 37 33 37 36 75", {reported(host::keys::functionKey(13))}, "numbered function keys past F12"},
      {"Pause, Print Screen", "1b 5b 35 37 33 36 32 75 1b 5b 35 37 33 36 31 75",
       {reported(HostKey::Pause), reported(HostKey::PrintScreen)}, "keys with no legacy form"},
      {"a media key", "1b 5b 35 37 34 32 38 75", {}, "a numbered key the PC-9801 lacks"},
      {"unassigned private use", "1b 5b 36 30 30 30 30 75", {}, "no text in the protocol's range"},
      {"a control as a code point", "1b 5b 31 75", {}, "controls type nothing"},
      {"a C1 control as a code point", "1b 5b 31 33 33 75", {}, "U+0085 is a control too"},
      {"a surrogate", "1b 5b 35 35 32 39 36 75", {}, "not a character"},
      {"an unknown event type", "1b 5b 39 37 3b 31 3a 34 75", {}, "malformed: dropped"},
      {"あ from an input method", "e3 81 82", {text(0x3042)}, "text stays text, not a report"},
      {"a pasted carriage return", "0d", {HostKeyEvent{HostKey::Enter}}, "bare controls are no report either"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeWithProtocol(hex(c.bytes)), c.expected) << c.sent << " [" << c.bytes << "]: " << c.why;
  }
}

// The Pause bytes are the same as in the table above, where they give a marked event. Here the
// decoder was never told of the protocol and the expected events carry no mark, so the mark
// depends on the mode and not on the form of the sequence.
TEST(KittyReports, WithoutTheProtocolNothingIsMarkedReported) {
  // Kitty sends Pause as CSI 57362u before the protocol is pushed; a legacy terminal's
  // cursor key is a press with no release to come.
  EXPECT_EQ(decodeAll(hex("1b 5b 35 37 33 36 32 75 1b 5b 41")),
            (std::vector<HostKeyEvent>{{HostKey::Pause}, {HostKey::Up}}));
}

// The reply ends in u just as a key report does, and only the ? after CSI tells them apart. Its
// number 11 is the sum of flags 1, 2 and 8. Read as a key it would be a code point or would
// vanish, and whoever waits for the reply would never get it.
TEST(KittyReports, TheFlagsReplyIsAReplyNotAKey) {
  TerminalDecoder decoder;
  decoder.setKeyboardProtocol(true);
  std::vector<HostKeyEvent> out;
  decoder.feed(hex("1b 5b 3f 31 31 75"), kT0, out);
  EXPECT_TRUE(out.empty());
  // Taking the reply removes it from the decoder's queue. The optional is checked with ASSERT
  // first because the next line dereferences it.
  const std::optional<host::keys::TerminalReply> reply = decoder.replies().take();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->text(), "CSI ?11 u");
}

// What the fatal report's key wait passes over: the query's answers, come late and whole;
// anything a key sends, alone or with them, ends the wait.
TEST(KittyReports, OnlyWholeAnswersToTheQueryAreNoKey) {
  const struct {
    const char* bytes;
    bool replies;
  } cases[] = {
      {"1b 5b 3f 36 32 3b 32 32 63", true},            // CSI ? 62;22 c: the device attributes
      {"1b 5b 3f 30 75", true},                        // CSI ? 0 u: the keyboard protocol's flags
      {"1b 5b 3f 30 75 1b 5b 3f 36 32 63", true},      // both, in one read
      {"1b 5b 3f 36 32 3b 32 32 63 78", false},        // the answer and a key
      {"78", false},                                   // a key
      {"1b 5b 41", false},                             // a cursor key
      {"1b 5b 3f 36 32 3b 32 32", false},              // an answer cut short
      {"1b", false},                                   // ESC
      {"", false},
  };
  for (const auto& k : cases) {
    const std::vector<std::uint8_t> bytes = hex(k.bytes);
    EXPECT_EQ(host::keys::kitty::onlyTerminalReplies(bytes), k.replies) << k.bytes;
  }
}

}  // namespace
}  // namespace tarv::testing
