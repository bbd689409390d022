// Any bytes as what a terminal sends, cut into reads where the input says, with the times
// between them the input says (either side of the ESC timeout), through the terminal input
// the terminal host feeds them through (the decoder, the keystroke pacer, the inferred or
// the reported holds) into a PC-9801 keyboard side with traps on, and the tool's step
// boundaries and pollKey takes in between (terminal_input_script.h). Beyond no crash and no
// hang, what must hold for any input:
//   - every key string taken is one the console could deliver: one byte, a Shift-JIS
//     double-byte character, or a pair of the special-key table (0x00 and a code for pollKey);
//   - the key buffer never holds more than its room; paced, it holds one keystroke at most,
//     taken whole, and the matrix then shows that keystroke's key (and its modifiers) held;
//   - the presses come out in the order the bytes made them, none lost while nothing took
//     any out (a trap, the pause) and the buffer had room;
//   - a pollKey's pump leaves nothing waiting while the tool has taken all and no record
//     holds the keystrokes back, and the tool, taking keys, drains the pacer in bounded time;
//   - once every keystroke has reached the keyboard side, the matrix holds what the inferred
//     holds hold (the last key and its modifiers), or, under the keyboard protocol, nothing
//     once every key reported down is reported up; after a release of all, nothing;
//   - no trap's key, and no CTRL+S, is stored while its trap or the pause key is on; a pressed
//     trap or a request never stands without the record that says so;
//   - the decoder settles every sequence due at the time it is told, and replies as the same
//     bytes fed a byte at a time do; a read's keystrokes are bounded by its length.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "host/keys/keystroke_pacer.h"
#include "host/keys/terminal_input.h"
#include "machine/console_key_table.h"
#include "machine/keyboard_side.h"
#include "terminal_input_expected.h"
#include "terminal_input_script.h"

namespace {

using namespace tarv;
using fuzz::ExpectedInput;
using fuzz::ExpectedPress;
using fuzz::Groups;
using Clock = std::chrono::steady_clock;
using PumpPoint = platform::run::Host::PumpPoint;

// No one read makes more keystrokes than this for each of its bytes, and one more for what
// its time settles: a key is at most eight (four keys up, three modifiers down, the key),
// and a byte ends at most two keys (ESC ESC x: Esc, then Alt+x).
constexpr std::size_t kKeystrokesPerByte = 16;

[[noreturn]] void fail(const char* why, const std::string& detail = {}) {
  std::fprintf(stderr, "terminal input: %s%s%s\n", why, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

void check(bool condition, const char* why) {
  if (!condition) fail(why);
}

std::string hexOf(std::span<const std::uint8_t> bytes) {
  std::string out;
  char cell[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x ", b);
    out += cell;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

bool needsSecondByte(std::uint8_t b) { return b == 0x80 || b == 0xFF || encoding::isShiftJisLeadByte(b); }

// One keystroke's bytes are one key string the console delivers.
bool isKeyString(std::span<const std::uint8_t> text) {
  if (text.size() == 1) return (text[0] >= 0x01 && text[0] <= 0x7F) || (text[0] >= 0xA1 && text[0] <= 0xDF);
  if (text.size() != 2) return false;
  if (encoding::isShiftJisLeadByte(text[0])) return text[1] >= 0x40 && text[1] <= 0xFC && text[1] != 0x7F;
  const machine::ConsoleKeyBytes pair{text[0], text[1]};
  const auto rows = machine::consoleSpecialKeys();
  return std::any_of(rows.begin(), rows.end(), [&](const machine::ConsoleSpecialKey& k) { return k.bytes == pair; });
}

// What the fixed traps 1-14 and 31 take out: F1-F10 with or without SHIFT, the arrows, HELP.
bool isFixedTrapKeyString(std::span<const std::uint8_t> text) {
  if (text.size() != 2) return false;
  if (text[0] == 0x80) return text[1] >= 0x20 && text[1] <= 0x33;
  return text[0] == 0xFF && (text[1] == 0x01 || (text[1] >= 0x1C && text[1] <= 0x1F));
}

Groups groupsOf(const machine::KeyMatrix& matrix) {
  Groups groups{};
  for (int g = 0; g < 16; ++g) groups[static_cast<std::size_t>(g)] = matrix.group(g);
  return groups;
}

bool covers(const Groups& held, const Groups& keys) {
  for (std::size_t g = 0; g < held.size(); ++g) {
    if ((held[g] & keys[g]) != keys[g]) return false;
  }
  return true;
}

class Run {
 public:
  Run(std::uint8_t settings, std::uint8_t userTrapKey)
      : paced_((settings & fuzz::run::kKeyStringsFromElsewhere) == 0),
        fixedTraps_((settings & fuzz::run::kFixedTraps) != 0),
        userTrap_((settings & fuzz::run::kUserTrap) != 0),
        userTrapKey_(static_cast<machine::KeyCode>(userTrapKey & 0x7F)),
        userTrapShift_(userShift(settings)) {
    keyboard_.trap(machine::kQuitTrapNumber).on = (settings & fuzz::run::kQuitTrap) != 0;
    if (fixedTraps_) {
      for (int n = 1; n <= 14; ++n) keyboard_.trap(n).on = true;
      keyboard_.trap(machine::kHelpTrap).on = true;
    }
    if (userTrap_) {
      keyboard_.defineUserTrapKey(15, userTrapKey_, userTrapShift_);
      keyboard_.trap(15).on = true;
    }
    if (!paced_) {
      input_.keyStringsFromElsewhere();
      oneAtATime_ = false;
    }
    if (settings & fuzz::run::kKeyboardProtocol) useKeyboardProtocol();
  }

  void read(std::uint8_t op, std::span<const std::uint8_t> bytes) {
    now_ += fuzz::kGaps[op & 7];
    switch (static_cast<fuzz::Before>(op >> 6)) {
      case fuzz::Before::Nothing: break;
      case fuzz::Before::CursorReportAsked:
        input_.expectCursorReport();
        expected_.expectCursorReport();
        break;
      case fuzz::Before::KeyboardProtocolOn:
        if (!expected_.keyboardProtocol()) useKeyboardProtocol();
        break;
      case fuzz::Before::Suspended:
        input_.releaseHeldKeys();
        expected_.releaseAll();
        afterDeliveryOfAll();
        break;
    }
    // The host reads no more while this many keystrokes wait: the tool catches up first.
    for (int passes = 0; input_.keystrokesWaiting() >= host::keys::KeystrokePacer::kReadLimit; ++passes) {
      check(passes <= 2 * static_cast<int>(host::keys::KeystrokePacer::kReadLimit), "the tool never caught up");
      pass();
    }

    const std::size_t waitingBefore = input_.keystrokesWaiting();
    const std::size_t pressesBefore = expected_.presses().size();
    // As the terminal reader takes a wait's arrivals: the bytes at the time the wait ended,
    // then what has waited long enough by then.
    input_.feed(bytes, now_);
    if (input_.deadline()) input_.expire(now_);
    expected_.feed(bytes, now_);
    expected_.expire(now_);

    check(input_.keystrokesWaiting() <= waitingBefore + kKeystrokesPerByte * (bytes.size() + 1),
          "a read made more keystrokes than its bytes can");
    check(!input_.deadline() || *input_.deadline() > now_, "a sequence due was not settled");
    check(input_.deadline() == expected_.deadline(), "the deadline differs from the bytes fed one at a time");
    for (std::size_t i = pressesBefore; i < expected_.presses().size(); ++i) {
      check(isKeyString(expected_.presses()[i].press.text()), "a key stores bytes that are no key string");
    }
    if (!paced_) noteWhetherTheBufferHadRoom();
    compareReplies();
    checkKeyboardSide();

    for (int n = 0; n < ((op >> 3) & 7); ++n) pass();
  }

  void finish() {
    now_ += host::keys::TerminalDecoder::kEscapeTimeout;
    input_.expire(now_);
    expected_.expire(now_);
    check(!input_.deadline(), "a sequence is still pending past its timeout");
    compareReplies();
    checkKeyboardSide();

    const std::size_t bound = 2 * (input_.keystrokesWaiting() + keyboard_.buffer().size()) + 16;
    for (std::size_t passes = 0; input_.keystrokesWaiting() > 0 || toolTakesMore(); ++passes) {
      check(passes <= bound, "the tool, taking every key string and record, never drained the keystrokes");
      pass();
    }
    if (!paced_) takeWhatStandardInputLeft();
    if (lossless_) {
      const auto& presses = expected_.presses();
      for (std::size_t i = nextPress_; i < presses.size(); ++i) {
        if (!presses[i].takenOut && !presses[i].mayBeTakenOut) {
          fail("a keystroke never reached the key buffer",
               "press " + std::to_string(i) + " of " + std::to_string(presses.size()) + ", storing " +
                   hexOf(presses[i].press.text()));
        }
      }
    }

    input_.releaseHeldKeys();
    check(input_.keystrokesWaiting() == 0, "keystrokes wait after a release of all");
    check(groupsOf(keyboard_.matrix()) == Groups{}, "a key is still held after a release of all");
  }

 private:
  static std::uint8_t userShift(std::uint8_t settings) {
    const unsigned bits = settings >> fuzz::run::kUserTrapShiftAt;
    return static_cast<std::uint8_t>(((bits & 1) ? machine::shift::kShift : 0) |
                                     ((bits & 2) ? machine::shift::kGrph : 0) |
                                     ((bits & 4) ? machine::shift::kCtrl : 0));
  }

  void useKeyboardProtocol() {
    input_.useKeyboardProtocol();
    expected_.useKeyboardProtocol();
    afterDeliveryOfAll();
  }

  // Every waiting keystroke reached the keyboard side at once: the buffer may hold several
  // until the tool has taken them, and what found no room was dropped.
  void afterDeliveryOfAll() {
    if (!keyboard_.buffer().empty()) oneAtATime_ = false;
    noteWhetherTheBufferHadRoom();
    checkKeyboardSide();
  }

  // The buffer only fills while nothing takes from it: with room for a pair left, no keystroke
  // was refused.
  void noteWhetherTheBufferHadRoom() {
    if (keyboard_.buffer().size() + 2 > machine::KeyBuffer::kCapacity) lossless_ = false;
  }

  // A trap or the pause takes keystrokes out: from then on they may be missing.
  void noteRecords() {
    if (keyboard_.pauseRequest || keyboard_.pauseOn) lossless_ = false;
    for (int n = 1; n <= machine::kTrapCount; ++n) {
      if (n != machine::kQuitTrapNumber && keyboard_.trap(n).pressed) lossless_ = false;
    }
  }

  bool toolTakesMore() const { return paced_ && !keyboard_.pauseOn && !keyboard_.buffer().empty(); }

  // One pass of the tool: a step boundary, then, unless the pause stands, a pollKey.
  void pass() {
    stepBoundary();
    if (!keyboard_.pauseOn) pollKey();
  }

  // As pollEvents: the pump, then the records taken (the echo switch, the pressed traps, the
  // pause request switching the pause).
  void stepBoundary() {
    input_.handOver(PumpPoint::StepBoundary);
    checkKeyboardSide();
    if (!keyboard_.takeRecorded()) return;
    keyboard_.echoSwitchRequest = false;
    for (int n = 1; n <= machine::kTrapCount; ++n) keyboard_.trap(n).pressed = false;
    if (keyboard_.pauseRequest) {
      keyboard_.pauseRequest = false;
      keyboard_.pauseOn = !keyboard_.pauseOn;
    }
  }

  void pollKey() {
    input_.handOver(PumpPoint::PollKey);
    checkKeyboardSide();
    if (!paced_) return;  // the tool's key strings come from standard input
    check(input_.keystrokesWaiting() == 0 || keyboard_.hasRecords() || !keyboard_.buffer().empty(),
          "keystrokes wait at a pollKey that has taken everything, with nothing to hold them back");
    takeKeyString();
  }

  // One key string out of the key buffer, as pollKey frames it: a pair when the first byte
  // needs a second.
  void takeKeyString() {
    machine::KeyBuffer& buffer = keyboard_.buffer();
    if (buffer.empty()) return;
    std::vector<std::uint8_t> taken{buffer.popFront()};
    if (needsSecondByte(taken[0])) {
      check(!buffer.empty(), "a pair's first byte is in the key buffer alone");
      taken.push_back(buffer.popFront());
    }
    check(isKeyString(taken), "a key string the console never delivers");
    check(!fixedTraps_ || !isFixedTrapKeyString(taken), "a fixed trap's key reached the key buffer");
    const bool alone = oneAtATime_;
    if (alone) check(buffer.empty(), "the key buffer held more than one keystroke");
    if (buffer.empty() && paced_) oneAtATime_ = true;

    const std::size_t at = match(taken);
    const ExpectedPress& p = expected_.presses()[at];
    if (!alone || !lossless_) return;
    // The keystroke reached the keyboard side last, and nothing has since.
    const Groups held = groupsOf(keyboard_.matrix());
    const Groups keys = ExpectedInput::keysOf(p);
    if (!unsure(at)) {
      check(p.exactly ? held == keys : covers(held, keys), "the matrix does not show the key just taken as held");
    }
    const std::uint8_t shift = keyboard_.shiftState();
    check(!userTrap_ || p.press.keyCode != userTrapKey_ || shift != userTrapShift_,
          "the user trap's key reached the key buffer");
    check(p.press.keyCode != machine::key::kS || (shift & machine::shift::kCtrl) == 0, "CTRL+S reached the key buffer");
  }

  // Which press's bytes the tool took: the next one the bytes made, or, where keystrokes
  // may have been taken out or dropped, a later one.
  std::size_t match(std::span<const std::uint8_t> taken) {
    const auto& presses = expected_.presses();
    while (nextPress_ < presses.size()) {
      const ExpectedPress& p = presses[nextPress_++];
      if (!p.takenOut && std::ranges::equal(p.press.text(), taken)) return nextPress_ - 1;
      // CTRL+GRPH+S is taken out with no record.
      if (lossless_ && !p.takenOut && !p.mayBeTakenOut) {
        fail("a keystroke was lost or came out of order",
             "took " + hexOf(taken) + " where press " + std::to_string(nextPress_ - 1) + " stores " +
                 hexOf(p.press.text()));
      }
    }
    fail("a key string was taken that no keystroke made, or out of order", "took " + hexOf(taken));
  }

  // The press taken may have been CTRL+S, taken out, and a later one with the same bytes
  // stored in its place (before any that surely stores): which the tool took is not known.
  bool unsure(std::size_t at) const {
    const auto& presses = expected_.presses();
    if (!presses[at].mayBeTakenOut) return false;
    for (std::size_t i = at + 1; i < presses.size() && (presses[i].takenOut || presses[i].mayBeTakenOut); ++i) {
      if (!presses[i].takenOut && std::ranges::equal(presses[i].press.text(), presses[at].press.text())) return true;
    }
    return false;
  }

  // Key strings from standard input: the key buffer was left as the keystrokes filled it.
  void takeWhatStandardInputLeft() {
    machine::KeyBuffer& buffer = keyboard_.buffer();
    while (!buffer.empty()) {
      std::vector<std::uint8_t> taken{buffer.popFront()};
      if (needsSecondByte(taken[0])) {
        check(!buffer.empty(), "a pair's first byte is in the key buffer alone");
        taken.push_back(buffer.popFront());
      }
      check(isKeyString(taken), "a key string the console never delivers");
      match(taken);
    }
  }

  // After everything that may hand keystrokes to the keyboard side.
  void checkKeyboardSide() {
    noteRecords();
    check(keyboard_.buffer().size() <= machine::KeyBuffer::kCapacity, "the key buffer holds more than its room");
    if (oneAtATime_) check(keyboard_.buffer().size() <= 2, "the key buffer holds more than one keystroke");
    if (!paced_) check(input_.keystrokesWaiting() == 0, "keystrokes wait though nothing paces them");
    for (int n = 1; n <= machine::kTrapCount; ++n) {
      const machine::TrapSwitch& t = keyboard_.trap(n);
      check(!t.pressed || (t.on && keyboard_.hasRecords()), "a trap stands pressed while off or unrecorded");
    }
    check(!(keyboard_.pauseRequest || keyboard_.echoSwitchRequest) || keyboard_.hasRecords(),
          "a request stands unrecorded");
    if (input_.keystrokesWaiting() > 0) return;
    const Groups held = groupsOf(keyboard_.matrix());
    if (!expected_.keyboardProtocol()) {
      check(held == expected_.inferredMatrix(), "the matrix is not the last key and its modifiers");
    } else if (expected_.everyReportedKeyUp()) {
      check(held == Groups{}, "a key is held though every key reported down is reported up");
    }
  }

  // The terminal's answers, as the same bytes fed a byte at a time give them.
  void compareReplies() {
    std::size_t count = 0;
    while (const std::optional<host::keys::TerminalReply> reply = input_.takeTerminalReply()) {
      const std::optional<host::keys::TerminalReply> same = expected_.replies().take();
      check(same.has_value() && same->text() == reply->text(), "a reply differs from the bytes fed one at a time");
      check(reply->introducer == '[', "a reply that is no CSI sequence");
      check(++count <= host::keys::ReplyQueue::kMaxReplies, "more replies kept than the queue's room");
    }
    check(expected_.replies().empty(), "a reply is missing that the bytes fed one at a time give");
  }

  machine::KeyboardSide keyboard_;
  host::keys::TerminalInput input_{keyboard_};
  ExpectedInput expected_;
  Clock::time_point now_ = Clock::time_point{} + std::chrono::hours(1);
  const bool paced_;
  const bool fixedTraps_;
  const bool userTrap_;
  const machine::KeyCode userTrapKey_;
  const std::uint8_t userTrapShift_;
  // Keystrokes reach the keyboard side one at a time: the key buffer holds one at most.
  // Not so after a delivery of all, until the tool has taken what it stored.
  bool oneAtATime_ = true;
  // No keystroke has been taken out or dropped: every press is taken, in order.
  bool lossless_ = true;
  std::size_t nextPress_ = 0;  // in expected_.presses()
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Run run(data[0], data[1]);
  std::size_t at = 2;
  while (at < size) {
    const std::uint8_t op = data[at++];
    std::size_t length = 0;
    if (at < size) {
      length = data[at++];
      length = std::min(length, size - at);
    }
    run.read(op, std::span(data + at, length));
    at += length;
  }
  run.finish();
  return 0;
}
