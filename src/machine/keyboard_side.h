#pragma once
// The asynchronous side of the PC-9801 keyboard: what the keyboard BIOS, the keyboard
// interrupt and the STOP interrupt do with each keystroke. It only records: matrix bits,
// buffered bytes, trap pressed flags, the pause and echo switch requests, and a flag that
// something was recorded. The tool acts on them in pollEvents.

#include <array>
#include <atomic>
#include <cstdint>

#include "machine/key_buffer.h"
#include "machine/key_matrix.h"
#include "machine/keystroke.h"
#include "machine/trap_keys.h"

namespace tarv::machine {

inline constexpr int kTrapCount = 31;  // trap numbers 1..31

struct TrapSwitch {
  bool on = false;          // enableKeyTrap switched it on
  bool pressed = false;     // its key was pressed while on; cleared by pollEvents
  bool keyDefined = false;  // 1-14, 30, 31 from start; 15-25 once defineUserTrapKey gives a key
  KeyCode userKey = key::kNone;   // traps 15-25: the key code ...
  std::uint8_t userShift = 0;     // ... and the exact shift-status byte it matches
};

class KeyboardSide {
 public:
  KeyboardSide() { reset(); }

  // The keyboard side's state when the tool's own code starts: every trap off and clear,
  // keys defined for 1-14, 30 and 31, trapping, pause and echo keys active.
  void reset();

  // One make or break arrives (the keyboard and STOP interrupts). A make updates the
  // matrix, then: STOP presses trap 30 when it is on (and ends a standing pause) and stores
  // nothing; any other keystroke is compared with the traps (HELP 31, F1-F10 1-10, the
  // arrows 11-14, then the user keys 15-25 by key code and exact shift status), CTRL+S and,
  // while the pause stands, the pause rules; what none of them takes out is stored whole,
  // or dropped whole when the buffer has no room for it. True when it stored bytes.
  // Every keystroke comes here, so the usual ones, a break and a make of a key nothing looks
  // at (kKeysLookedAt), are dealt with inline.
  bool deliver(Keystroke keystroke) {
    const KeyCode code = keystroke.keyCode;
    if (!keystroke.pressed) {
      matrix_.release(code);
      return false;
    }
    matrix_.press(code);
    if (pauseOn || userTrapKeyDefined_ || kKeysLookedAt[code]) return deliverLookedAt(keystroke);
    return store(keystroke);
  }

  // Gives user trap 15-25 its key: a key code with one exact shift-status byte. False for
  // any other trap number.
  bool defineUserTrapKey(int number, KeyCode code, std::uint8_t shiftStatus);

  // Reads and clears the "something was recorded" flag in one indivisible exchange. The
  // plain read first keeps the usual case, nothing recorded, to a load; a record that comes
  // after it is taken by the next call.
  bool takeRecorded() {
    return recorded_.load(std::memory_order_relaxed) && recorded_.exchange(false);
  }
  // Something was recorded and pollEvents has not taken it yet.
  bool hasRecords() const { return recorded_.load(std::memory_order_relaxed); }

  KeyMatrix& matrix() { return matrix_; }
  const KeyMatrix& matrix() const { return matrix_; }
  KeyBuffer& buffer() { return buffer_; }
  const KeyBuffer& buffer() const { return buffer_; }
  std::uint8_t shiftState() const { return matrix_.shiftState(); }

  TrapSwitch& trap(int number) { return traps_[static_cast<std::size_t>(number)]; }
  const TrapSwitch& trap(int number) const { return traps_[static_cast<std::size_t>(number)]; }

  bool pauseRequest = false;
  bool echoSwitchRequest = false;
  // The pause stands (pollEvents switched it on); the keyboard side applies the pause
  // rules to keystrokes while it is set.
  bool pauseOn = false;

 private:
  void record() { recorded_.store(true); }
  // A make of one of them, or any make while the pause stands or a user trap has a key.
  bool deliverLookedAt(Keystroke keystroke);
  // The decision is taken before the keystroke is stored, so that a keystroke that is taken
  // out never occupies the buffer, and a full buffer never loses a trap press or CTRL+S.
  // What is left goes to the buffer whole or not at all.
  bool store(Keystroke keystroke) { return keystroke.length > 0 && buffer_.push(keystroke.text()); }
  // Whether the keyboard side takes this make out instead of storing it; sets the flags
  // that go with it.
  bool takesOut(KeyCode code);
  void pressStop();
  bool takenByPause(KeyCode code, std::uint8_t shift);
  bool pressTrapOf(KeyCode code, std::uint8_t shift);

  KeyMatrix matrix_;
  KeyBuffer buffer_;
  std::array<TrapSwitch, kTrapCount + 1> traps_{};  // index 0 unused
  // defineUserTrapKey has given a user trap its key: until then no keystroke is compared
  // with traps 15-25, which is what almost every run's keystrokes are spared.
  bool userTrapKeyDefined_ = false;
  std::atomic<bool> recorded_{false};
};

}  // namespace tarv::machine
