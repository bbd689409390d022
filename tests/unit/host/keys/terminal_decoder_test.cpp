// The decoder against byte sequences real terminals send, with explicit time.

#include "host/keys/terminal_decoder.h"

#include <gtest/gtest.h>

#include "support/input_test_support.h"

namespace tarv::testing {
namespace {

using host::keys::HostKey;
using host::keys::HostKeyEvent;
using host::keys::TerminalDecoder;
using namespace ev;

// One row of a table: input bytes as hex text and the complete list of events they must give. The
// first and last texts serve only the failure message.
struct Case {
  const char* sent;  // what was typed, and where the bytes come from
  const char* bytes;
  std::vector<HostKeyEvent> expected;
  const char* why;
};

// Decodes each row on its own. Rows that end in a lone ESC or in a cut-off sequence expect what is
// left after the timeout, so the result includes whatever was still pending when the bytes ran
// out.
void expectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(hex(c.bytes)), c.expected) << c.sent << " [" << c.bytes << "]: " << c.why;
  }
}

// Recorded from tmux 3.3a (send-keys into a pane that dumps what it reads in raw mode).
TEST(TerminalDecoder, DecodesWhatTmuxSends) {
  // The modifier number is one more than the sum of Shift 1, Alt 2 and Ctrl 4. C-S-Up is CSI 1;6
  // A, and 6 - 1 = 5 is Ctrl and Shift. A control byte maps to its letter by adding 0x60, so 01 is
  // 'a' and 1a is 'z', but 08, 09, 0a and 0d are keys of their own and must be picked out first.
  // The controls after the letters add 0x40: 1c is the backslash, 5c.
  expectDecodes({
      {"Up", "1b 5b 41", {key(HostKey::Up)}, "cursor keys in normal cursor mode"},
      {"Left", "1b 5b 44", {key(HostKey::Left)}, "the last of the four cursor finals"},
      {"Home", "1b 5b 31 7e", {key(HostKey::Home)}, "tmux sends the VT220 Find key for Home"},
      {"End", "1b 5b 34 7e", {key(HostKey::End)}, "and Select for End"},
      {"IC", "1b 5b 32 7e", {key(HostKey::Insert)}, "numbered editing key"},
      {"DC", "1b 5b 33 7e", {key(HostKey::Delete)}, "numbered editing key"},
      {"PPage", "1b 5b 35 7e", {key(HostKey::PageUp)}, "numbered editing key"},
      {"NPage", "1b 5b 36 7e", {key(HostKey::PageDown)}, "numbered editing key"},
      {"F1", "1b 4f 50", {fn(1)}, "F1-F4 come as SS3"},
      {"F4", "1b 4f 53", {fn(4)}, "last of the SS3 function keys"},
      {"F5", "1b 5b 31 35 7e", {fn(5)}, "F5 starts the numbered function keys"},
      {"F6", "1b 5b 31 37 7e", {fn(6)}, "16 is skipped in the numbering"},
      {"F10", "1b 5b 32 31 7e", {fn(10)}, "22 is skipped after F10"},
      {"F11", "1b 5b 32 33 7e", {fn(11)}, "first number after the gap"},
      {"F12", "1b 5b 32 34 7e", {fn(12)}, "last of the usual function keys"},
      {"S-F1", "1b 5b 31 3b 32 50", {fn(1, mod::kShift)}, "SS3 turns into CSI 1;m when modified"},
      {"S-F3", "1b 5b 31 3b 32 52", {fn(3, mod::kShift)}, "same shape as a cursor report, none was asked for"},
      {"S-F5", "1b 5b 31 35 3b 32 7e", {fn(5, mod::kShift)}, "modifier as the second parameter of ~"},
      {"C-F1", "1b 5b 31 3b 35 50", {fn(1, mod::kCtrl)}, "modifier 5 is Ctrl"},
      {"M-F1", "1b 5b 31 3b 33 50", {fn(1, mod::kAlt)}, "modifier 3 is Alt"},
      {"C-S-Up", "1b 5b 31 3b 36 41", {key(HostKey::Up, mod::kCtrl | mod::kShift)}, "modifier bits combine"},
      {"S-Home", "1b 5b 31 3b 32 48", {key(HostKey::Home, mod::kShift)}, "a modified Home is CSI 1;m H"},
      {"C-DC", "1b 5b 33 3b 35 7e", {key(HostKey::Delete, mod::kCtrl)}, "modified numbered key"},
      {"BTab", "1b 5b 5a", {key(HostKey::Tab, mod::kShift)}, "Shift+Tab has its own final"},
      {"Enter", "0d", {key(HostKey::Enter)}, "CR"},
      {"KPEnter", "0a", {key(HostKey::Enter)}, "tmux sends keypad Enter as LF"},
      {"Tab", "09", {key(HostKey::Tab)}, "HT"},
      {"BSpace", "7f", {key(HostKey::Backspace)}, "DEL is the Backspace key"},
      {"C-h", "08", {key(HostKey::Backspace)}, "BS is Backspace too"},
      {"Escape", "1b", {key(HostKey::Escape)}, "a lone ESC, once the timeout has passed"},
      {"C-a", "01", {ch('a', mod::kCtrl)}, "C0 controls are Ctrl with their letter"},
      {"C-c", "03", {ch('c', mod::kCtrl)}, "Ctrl+C is a key, not a signal, in raw mode"},
      {"C-z", "1a", {ch('z', mod::kCtrl)}, "the last letter"},
      {"C-Space", "00", {ch(' ', mod::kCtrl)}, "NUL"},
      {"C-\\", "1c", {ch('\\', mod::kCtrl)}, "the controls after the letters"},
      {"C-_", "1f", {ch('_', mod::kCtrl)}, "the last C0 control"},
      {"M-x", "1b 78", {ch('x', mod::kAlt)}, "ESC-prefixed Alt"},
      {"M-X", "1b 58", {ch('X', mod::kAlt)}, "Alt with a capital"},
      {"M-Enter", "1b 0d", {key(HostKey::Enter, mod::kAlt)}, "Alt with a control key"},
      {"M-BSpace", "1b 7f", {key(HostKey::Backspace, mod::kAlt)}, "Alt with DEL"},
      {"M-Escape", "1b 1b", {key(HostKey::Escape, mod::kAlt)}, "ESC ESC, then silence"},
      {"text", "61 41 21 22 5f 5c 7e 40",
       {ch('a'), ch('A'), ch('!'), ch('"'), ch('_'), ch('\\'), ch('~'), ch('@')},
       "several characters in one read are several keys"},
      {"あｱ¥😀", "e3 81 82 ef bd b1 c2 a5 f0 9f 98 80", {ch(0x3042), ch(0xFF71), ch(0xA5), ch(0x1F600)},
       "UTF-8 of every length"},
  });
}

TEST(TerminalDecoder, DecodesOtherTerminalsForms) {
  // The same key arrives in several forms and has to give the same event. Numbers before ~ have
  // gaps: 25 is F13, but 34 is F20 and not F22, because 27 and 30 are skipped. In the rxvt rows
  // the final byte carries the modifier, so 23 with @ is F11 with Ctrl and Shift. Modifier 9 is 1
  // + 8, a bit that is dropped while the key itself stays.
  expectDecodes({
      {"xterm Up, application cursor mode", "1b 4f 41", {key(HostKey::Up)}, "SS3 cursor keys"},
      {"xterm Home/End, application mode", "1b 4f 48 1b 4f 46", {key(HostKey::Home), key(HostKey::End)},
       "SS3 Home and End"},
      {"xterm Home/End, normal mode", "1b 5b 48 1b 5b 46", {key(HostKey::Home), key(HostKey::End)},
       "CSI H and CSI F"},
      {"xterm Shift+F10", "1b 5b 32 31 3b 32 7e", {fn(10, mod::kShift)}, "two-digit key number and a modifier"},
      {"Linux console F1", "1b 5b 5b 41", {fn(1)}, "CSI [ plus a letter; a plain parser would stop at the second ["},
      {"Linux console F5", "1b 5b 5b 45", {fn(5)}, "the last of the CSI [ letters"},
      {"Linux console Shift+F1", "1b 5b 32 33 7e", {fn(11)}, "the console sends F11 for it"},
      {"Linux console Home/End", "1b 5b 31 7e 1b 5b 34 7e", {key(HostKey::Home), key(HostKey::End)},
       "Find and Select"},
      {"rxvt Home/End", "1b 5b 37 7e 1b 5b 38 7e", {key(HostKey::Home), key(HostKey::End)}, "rxvt numbers them 7 and 8"},
      {"rxvt F1", "1b 5b 31 31 7e", {fn(1)}, "old xterm and rxvt F1-F4 are CSI 11~..14~"},
      {"rxvt F13 (Shift+F3)", "1b 5b 32 35 7e", {fn(13)}, "F13-F20 skip 27 and 30"},
      {"rxvt F20", "1b 5b 33 34 7e", {fn(20)}, "the last numbered function key"},
      {"rxvt Ctrl+F1", "1b 5b 31 31 5e", {fn(1, mod::kCtrl)}, "rxvt ends Ctrl keys with ^"},
      {"rxvt Ctrl+Shift+F1", "1b 5b 32 33 40", {fn(11, mod::kCtrl | mod::kShift)}, "and Ctrl+Shift with @"},
      {"rxvt Shift+Delete", "1b 5b 33 24 61", {key(HostKey::Delete, mod::kShift), ch('a')},
       "rxvt ends Shift keys with $, which ends the sequence at once: the a after it is a key"},
      {"rxvt Shift+Up", "1b 5b 61", {key(HostKey::Up, mod::kShift)}, "rxvt Shift arrows are CSI a..d"},
      {"rxvt Ctrl+Left", "1b 4f 64", {key(HostKey::Left, mod::kCtrl)}, "rxvt Ctrl arrows are SS3 a..d"},
      {"rxvt Alt+Up", "1b 1b 5b 41", {key(HostKey::Up, mod::kAlt)}, "Alt as an ESC before a whole sequence"},
      {"kitty F1", "1b 5b 50", {fn(1)}, "a bare CSI P is F1 (kitty), not the Linux console's Pause"},
      {"kitty F3, older form", "1b 5b 52", {fn(3)}, "a bare CSI R cannot be a cursor report"},
      {"kitty Pause", "1b 5b 35 37 33 36 32 75", {key(HostKey::Pause)}, "kitty numbers keys with no legacy form"},
      {"kitty Ctrl+Print Screen", "1b 5b 35 37 33 36 31 3b 35 75", {key(HostKey::PrintScreen, mod::kCtrl)},
       "a numbered key with a modifier"},
      {"old modifier in SS3", "1b 4f 32 50", {fn(1, mod::kShift)}, "ESC O 2 P is Shift+F1 on old terminals"},
      {"keypad, application mode", "1b 4f 70 1b 4f 79 1b 4f 6a 1b 4f 4d",
       {keypad('0'), keypad('9'), keypad('*'), keypad('\r')}, "DECKPAM keypad keys"},
      {"empty first parameter", "1b 5b 3b 35 41", {key(HostKey::Up, mod::kCtrl)}, "an empty parameter is its default"},
      {"modifier 9 (Meta)", "1b 5b 31 3b 39 41", {key(HostKey::Up)}, "Meta has no PC-9801 key: ignored"},
  });
}

TEST(TerminalDecoder, AloneEscWaitsExactlyTheTimeout) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  decoder.feed(0x1B, kT0, out);
  // Checked with ASSERT because the steps below place their times just before and exactly at this
  // deadline.
  ASSERT_EQ(decoder.deadline(), kT0 + milliseconds(50));

  // An early call must change nothing: no event comes out and the ESC stays pending with its
  // deadline, so a caller may wake up too soon without harm.
  decoder.expire(kT0 + milliseconds(49), out);
  EXPECT_TRUE(out.empty()) << "at 49 ms the ESC may still start a sequence";
  EXPECT_TRUE(decoder.deadline().has_value());

  // The deadline belongs to the expired side: at exactly 50 ms the ESC is settled, not a
  // millisecond later. A caller that sleeps until deadline() therefore needs only one call.
  decoder.expire(kT0 + milliseconds(50), out);
  EXPECT_EQ(out, std::vector<HostKeyEvent>{key(HostKey::Escape)}) << "at 50 ms it is the Esc key";
  EXPECT_FALSE(decoder.deadline().has_value()) << "nothing is pending any more";
}

// Checks that the outcome depends on the times given with the bytes and not on when, or whether,
// expire was called. A program that was busy past the deadline gets the same keys as one that woke
// up in time.
TEST(TerminalDecoder, ByteAfterEscIsReadOnTheSideOfTheTimeoutItArrivesOn) {
  struct Row {
    int gapMs;
    std::vector<HostKeyEvent> expected;
    const char* why;
  };
  const std::vector<Row> rows = {
      {0, {ch('x', mod::kAlt)}, "in the same read: Alt+x"},
      {49, {ch('x', mod::kAlt)}, "a later read still inside the timeout: Alt+x"},
      {50, {key(HostKey::Escape), ch('x')}, "at the timeout the ESC was the Esc key, then x"},
  };
  // Every row needs its own decoder and its own list, since the events are appended to what the
  // list already holds.
  for (const Row& row : rows) {
    TerminalDecoder decoder;
    std::vector<HostKeyEvent> out;
    decoder.feed(0x1B, kT0, out);
    // No expire call in between: feed itself settles what has waited long enough.
    decoder.feed('x', kT0 + milliseconds(row.gapMs), out);
    // In the 50 ms row the order matters as well: feed has to settle the old ESC before it reads
    // the new byte, so Escape comes out ahead of x.
    EXPECT_EQ(out, row.expected) << row.gapMs << " ms: " << row.why;
  }
}

// The pieces are CSI 1; then 5 and then A, which together are Ctrl+Up. The final byte comes 79 ms
// after the ESC, longer than one timeout, and still counts because no single gap reaches 50 ms.
TEST(TerminalDecoder, SequenceSplitAcrossReadsWithinTheTimeout) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  decoder.feed(hex("1b 5b 31 3b"), kT0, out);
  decoder.feed(hex("35"), kT0 + milliseconds(30), out);
  // The second read came at 30 ms, and 30 + 50 = 80. A deadline counted from the ESC would have
  // been 50 ms, and the A at 79 ms would then have been typed as text.
  EXPECT_EQ(decoder.deadline(), kT0 + milliseconds(80)) << "the timeout runs from the latest byte";
  decoder.feed(hex("41"), kT0 + milliseconds(79), out);
  EXPECT_EQ(out, std::vector<HostKeyEvent>{key(HostKey::Up, mod::kCtrl)});
}

// ESC with one more character can be something a person typed, so it becomes an Alt key. Once
// parameters have followed it can only be a broken sequence, and no event is made from it.
TEST(TerminalDecoder, IncompleteSequencesSettleAtTheTimeout) {
  expectDecodes({
      {"Alt+[", "1b 5b", {ch('[', mod::kAlt)}, "ESC [ and nothing after it was Alt+["},
      {"Alt+O", "1b 4f", {ch('O', mod::kAlt)}, "ESC O and nothing after it was Alt+O"},
      {"cut-off sequence", "1b 5b 31 3b 35", {}, "a sequence with parameters and no end is dropped"},
      {"cut-off UTF-8", "e3 81", {}, "part of a character is dropped"},
  });
}

TEST(TerminalDecoder, UnknownAndBrokenInputIsDroppedAndTheNextKeyStillComes) {
  // Nearly every row ends in an ordinary letter that must come out, which shows that the decoder
  // stopped dropping at the right byte. Dropping too little would give extra characters, and
  // dropping too much would lose the letter. The refused UTF-8 forms would otherwise decode: e0 80
  // af to 2F, a slash, ed a0 80 to U+D800, and f4 90 80 80 to 0x110000, one past the last code
  // point.
  expectDecodes({
      {"unknown CSI", "1b 5b 39 39 7e 61", {ch('a')}, "an unknown numbered key is dropped whole"},
      {"bracketed paste marks", "1b 5b 32 30 30 7e 61 1b 5b 32 30 31 7e", {ch('a')}, "paste marks are no keys"},
      {"focus report", "1b 5b 49 62", {ch('b')}, "CSI I is dropped"},
      {"SGR mouse report", "1b 5b 3c 30 3b 31 3b 31 4d 63", {ch('c')}, "a mouse report is neither key nor reply"},
      {"control inside CSI", "1b 5b 31 03", {ch('c', mod::kCtrl)},
       "a control byte breaks the sequence and is read as itself"},
      {"ESC inside CSI", "1b 5b 31 1b 5b 41", {key(HostKey::Up)}, "a new ESC starts a new sequence"},
      {"parameter after intermediate", "1b 5b 31 20 32 7e 64", {ch('d')}, "malformed: dropped up to its end"},
      {"marker in the middle", "1b 5b 31 3f 41 65", {ch('e')}, "a private marker only leads"},
      {"SS3 with intermediate", "1b 4f 20 41 66", {ch('f')}, "SS3 has none: dropped"},
      {"Linux letter out of range", "1b 5b 5b 5a 67", {ch('g')}, "CSI [ Z is no function key"},
      {"Linux form broken", "1b 5b 5b 31 68", {ch('1'), ch('h')}, "CSI [ then a digit: the digit is read afresh"},
      {"stray continuation byte", "80 69", {ch('i')}, "a continuation with no lead is dropped"},
      {"lead then ASCII", "e3 81 6a", {ch('j')}, "an unfinished character is dropped, the byte read afresh"},
      {"overlong NUL", "c0 80 6b", {ch('k')}, "C0 is never a UTF-8 lead"},
      {"overlong slash", "e0 80 af 6c", {ch('l')}, "three bytes for a one-byte character are refused"},
      {"surrogate", "ed a0 80 6d", {ch('m')}, "UTF-16 surrogates are no characters"},
      {"beyond Unicode", "f4 90 80 80 6e", {ch('n')}, "above U+10FFFF"},
      {"C1 control as UTF-8", "c2 9b 6f", {ch('o')}, "U+009B is a control, not text"},
      {"byte UTF-8 never uses", "ff 70", {ch('p')}, "0xFF"},
      {"huge parameter", "1b 5b 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 41 71", {ch('q')},
       "a number too big to hold is capped, never wraps into a real key"},
  });
}

// Every semicolon opens another parameter, so this is the input that would fill a parameter list
// without a limit. The decoder has to go on following the sequence after it stopped storing it, or
// it could not tell where the sequence ends.
TEST(TerminalDecoder, OverlongSequenceIsDroppedWithoutGrowing) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  std::vector<std::uint8_t> bytes = hex("1b 5b");
  bytes.insert(bytes.end(), 1'000'000, ';');
  // This is the final byte of the sequence and is swallowed with it. Only the z after it is typed.
  bytes.push_back('A');
  bytes.push_back('z');
  decoder.feed(bytes, kT0, out);
  EXPECT_EQ(out, std::vector<HostKeyEvent>{ch('z')})
      << "a million separators make no key, and the key after the sequence's end is read";
  // The final byte closed the sequence, so no timeout may be left running that would later settle
  // something already dropped.
  EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(TerminalDecoder, EndlessSequenceIsSettledByTheTimeout) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  std::vector<std::uint8_t> digits(100'000, '7');
  decoder.feed(hex("1b 5b"), kT0, out);
  // The digits carry the same time as the ESC, so the latest byte is at kT0 and the deadline is
  // kT0 + 50 ms, however many there were.
  decoder.feed(digits, kT0, out);
  // An a is also a valid final byte of a CSI sequence. It is read as text only because feed gives
  // up the expired sequence before looking at it; a millisecond earlier it would have ended the
  // sequence and been lost.
  decoder.feed('a', kT0 + milliseconds(50), out);
  EXPECT_EQ(out, std::vector<HostKeyEvent>{ch('a')})
      << "after 50 ms of silence the broken sequence is given up and the next byte is a key again";
}

// A read's plain text takes a short way through the decoder: text is a key a byte only
// between sequences, never inside one or after a prefix that applies to it.
TEST(TerminalDecoder, TextAmongSequencesInOneRead) {
  // Two rows differ from the earlier tables only in what follows. ESC ESC and then silence is
  // Alt+Escape, but with x after it the first ESC is the Escape key and the second is the Alt
  // prefix of x. In the row with the broken UTF-8 the a ends the unfinished character and is then
  // read again as itself.
  expectDecodes({
      {"a b Up c", "61 62 1b 5b 41 63", {ch('a'), ch('b'), key(HostKey::Up), ch('c')}, "text around a cursor key"},
      {"Alt+x y", "1b 78 79", {ch('x', mod::kAlt), ch('y')}, "the ESC prefix applies to the next key only"},
      {"Esc Alt+x", "1b 1b 78", {key(HostKey::Escape), ch('x', mod::kAlt)}, "ESC ESC then text"},
      {"C-Up z", "1b 5b 31 3b 35 41 7a", {key(HostKey::Up, mod::kCtrl), ch('z')}, "parameters are no text"},
      {"reply q", "1b 5b 3f 36 32 63 71", {ch('q')}, "a reply's bytes are no text either"},
      {"あ a", "e3 81 82 61", {ch(U'\u3042'), ch('a')}, "text right after a UTF-8 character"},
      {"broken UTF-8 a", "e3 81 61", {ch('a')}, "text that breaks a character is read afresh"},
      {"Linux F1 b", "1b 5b 5b 41 62", {fn(1), ch('b')}, "the Linux console's function keys"},
      {"space ~ DEL", "20 7e 7f", {ch(' '), ch('~'), key(HostKey::Backspace)}, "the ends of the printable range"},
  });
}

// The replies are sent one after another before any is taken, so the test also covers their order.
// They come although nothing was asked for: apart from the cursor report, they cannot be mistaken
// for a key.
TEST(TerminalDecoder, RepliesAreKeptApartFromKeys) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  decoder.feed(hex("1b 5b 3f 36 32 3b 32 32 63"), kT0, out);  // primary device attributes
  decoder.feed(hex("1b 5b 3f 31 75"), kT0, out);              // keyboard protocol flags
  // No cursor report was announced, but the first parameter is 12. The key form of CSI R has 1
  // there, so this one can only be a report.
  decoder.feed(hex("1b 5b 31 32 3b 34 30 52"), kT0, out);     // cursor at row 12, column 40
  decoder.feed(hex("1b 5b 3f 32 30 32 36 3b 32 24 79"), kT0, out);  // a mode report
  EXPECT_TRUE(out.empty()) << "no reply is a key";
  // The texts stand in the order in which the replies arrived. An intermediate byte such as $ is
  // printed directly after the parameters and before the space that precedes the final byte.
  const char* expected[] = {"CSI ?62;22 c", "CSI ?1 u", "CSI 12;40 R", "CSI ?2026;2$ y"};
  for (const char* text : expected) {
    const std::optional<host::keys::TerminalReply> reply = decoder.replies().take();
    ASSERT_TRUE(reply.has_value()) << text;
    EXPECT_EQ(reply->text(), text);
  }
  // Four sequences gave four replies: nothing was queued twice, and no part of one became a reply
  // of its own.
  EXPECT_FALSE(decoder.replies().take().has_value());
}

TEST(TerminalDecoder, ExpectedCursorReportIsAReplyEvenInTheShapeOfAKey) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  // Row 1 is the one row in which a cursor report can look like F3 with a modifier. The bytes
  // alone cannot settle it, so the caller has to announce the report before it arrives.
  decoder.expectCursorReport();
  decoder.feed(hex("1b 5b 31 3b 32 52"), kT0, out);  // row 1, column 2
  EXPECT_TRUE(out.empty()) << "the report that was asked for is not Shift+F3";
  ASSERT_TRUE(decoder.replies().take().has_value());
  // The very same bytes as before, now with no announcement outstanding. If the expectation stayed
  // on after the first report, Shift+F3 would be lost from then on.
  decoder.feed(hex("1b 5b 31 3b 32 52"), kT0, out);
  EXPECT_EQ(out, std::vector<HostKeyEvent>{fn(3, mod::kShift)}) << "one report was asked for: the next is the key";
}

TEST(TerminalDecoder, CursorReportWithNoModifierShapeIsNeverF3) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  // The modifier number is one more than its bits, so 1 means no modifier, and F3 without one is
  // sent in a shorter form. That makes this a report even though expectCursorReport was not
  // called.
  decoder.feed(hex("1b 5b 31 3b 31 52"), kT0, out);  // the cursor at row 1, column 1, unasked
  EXPECT_TRUE(out.empty()) << "a key sequence with modifier 1 has no modifier to carry: it is a report";
  const std::optional<host::keys::TerminalReply> reply = decoder.replies().take();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->text(), "CSI 1;1 R");
}

TEST(TerminalDecoder, RepliesNobodyTakesAreBounded) {
  TerminalDecoder decoder;
  std::vector<HostKeyEvent> out;
  // Each CSI 0 n is a complete reply, and none is taken during the loop. A terminal that keeps
  // answering must not make the queue grow without end.
  for (int i = 0; i < 1000; ++i) decoder.feed(hex("1b 5b 30 6e"), kT0, out);
  // Differs from the replies before it, so the test can tell which end of the queue was dropped.
  decoder.feed(hex("1b 5b 3f 36 63"), kT0, out);
  // The size has to be exactly the limit, not merely below it: a queue that emptied itself when
  // full would also stay bounded, but it would lose replies that are still wanted.
  EXPECT_EQ(decoder.replies().size(), host::keys::ReplyQueue::kMaxReplies);
  std::optional<host::keys::TerminalReply> last;
  while (auto r = decoder.replies().take()) last = r;
  // The loop above empties the queue and keeps the reply taken last, which is the newest one
  // because replies are taken oldest first.
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->text(), "CSI ?6 c") << "the oldest go first; the newest reply is kept";
}

}  // namespace
}  // namespace tarv::testing
