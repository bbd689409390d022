#pragma once
// Keystrokes handed to the PC-9801 keyboard side one at a time, in order, as a keyboard sends
// them to a tool that keeps up with the typing. A terminal delivers keys in bursts (a paste,
// ssh or a multiplexer batching keys, a fast typist): were a whole read applied at once, the
// key matrix would show the state after the read's last key while the tool takes its first
// key string, and a capture would store another key than the one it shows.
//
// So a keystroke waits its turn here. The next one reaches the keyboard side once the tool
// has moved past the last keystroke that stored bytes: it has taken those bytes from the key
// buffer and come back to pollKey for more (a pollKey pump). Keystrokes that store nothing
// (releases, modifier presses, STOP, a trapped key) follow at once, up to the next one that
// stores bytes. A keystroke that records an event (STOP, CTRL+S, a trap, CTRL+COPY, a key that
// ends the pause) holds the rest back until pollEvents has taken the records, so the pause
// is standing before the key that ends it arrives. While the pause stands the tool reads no
// key strings, and every waiting keystroke goes to the pause rules as it comes.
//
// Unpaced (the tool's key strings come from standard input, never from this key buffer),
// every keystroke goes through as it arrives.

#include <cstddef>
#include <cstdint>

#include "host/keys/keystroke_queue.h"
#include "machine/keyboard_side.h"
#include "platform/run/host.h"

namespace tarv::host::keys {

class KeystrokePacer {
 public:
  // Past this many waiting keystrokes a host reads no more from its terminal until the tool
  // has caught up; the bytes wait in the terminal's own buffer.
  static constexpr std::size_t kReadLimit = 4096;

  explicit KeystrokePacer(machine::KeyboardSide& keyboard) : keyboard_(keyboard) {}

  // A keystroke arrives; it reaches the keyboard side in its turn (advance). Each key of a
  // paste arrives here, so what it usually does is inline. (A keystroke is a small value,
  // passed in a register.)
  void arrive(machine::Keystroke keystroke) {
    if (!paced_ && waiting() == 0) {
      deliver(keystroke);
      return;
    }
    waiting_.push(keystroke);
  }
  // The host's pumpInput: the keystrokes whose turn has come reach the keyboard side. Called
  // at every pump, so what it does when nothing is due is inline.
  void advance(platform::run::Host::PumpPoint where) {
    // The tool is back for its next key string: it has moved past every one it took.
    if (where == platform::run::Host::PumpPoint::PollKey) takenAtPollKey_ = keyboard_.buffer().takenCount();
    if (waiting() > 0 && mayDeliverNext()) deliverDue();
  }
  // Every waiting keystroke reaches the keyboard side now, in order.
  void deliverAll();

  // False: every keystroke goes through as it arrives.
  void setPaced(bool paced);

  std::size_t waiting() const { return waiting_.size(); }
  // A step boundary's pump would hand a keystroke over now, so a wait must not block.
  bool ready() const { return waiting() > 0 && mayDeliverNext(); }
  // Keystrokes wait for the keyboard side's records to be taken, and may go at the step
  // boundary after the one that takes them. Otherwise, once advance has handed over what
  // it could, only arrivals or the tool's next pollKey let another go.
  bool waitsForRecords() const { return waiting() > 0 && paced_ && keyboard_.hasRecords(); }

 private:
  bool mayDeliverNext() const {
    if (!paced_) return true;
    if (keyboard_.hasRecords()) return false;
    return keyboard_.pauseOn || takenAtPollKey_ >= lastStoredEnd_;
  }
  void deliver(machine::Keystroke keystroke) {
    if (keyboard_.deliver(keystroke)) lastStoredEnd_ = keyboard_.buffer().takenCount() + keyboard_.buffer().size();
  }
  // Delivers waiting keystrokes, the first at once and each further one while its turn has
  // come.
  void deliverDue();

  machine::KeyboardSide& keyboard_;
  KeystrokeQueue waiting_;
  bool paced_ = true;
  // Where the key buffer's next byte stood after the last keystroke that stored bytes, and
  // how far the tool had taken from it at the last pollKey pump (key buffer taken counts).
  std::uint64_t lastStoredEnd_ = 0;
  std::uint64_t takenAtPollKey_ = 0;
};

}  // namespace tarv::host::keys
