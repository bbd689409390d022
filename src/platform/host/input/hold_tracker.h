#pragma once
// How the keys the terminal reports become held keys on the PC-9801's matrix. A terminal
// that reports releases can say exactly when a key goes up; a legacy terminal cannot, and
// the holds are inferred (inferred_holds.h). The terminal input owns one tracker and hands
// it every played key in order.

#include "platform/host.h"
#include "platform/host/input/host_key_event.h"
#include "platform/host/input/host_key_map.h"
#include "platform/machine/keyboard_side.h"

namespace tarv::host {

class HoldTracker {
 public:
  virtual ~HoldTracker() = default;

  // A key the terminal reported, with what the PC-9801 key it plays stores when pressed.
  // The tracker delivers the makes and breaks to the keyboard side.
  virtual void played(const PlayedKey& key, KeyEventType type, machine::KeyboardSide& keyboard) = 0;
  // The same, with the host key it came from: a tracker that follows reported releases
  // needs to know which host key goes up (left and right SHIFT are two keys of one PC-9801
  // key) and whether a release will be reported at all.
  virtual void playedEvent(const HostKeyEvent& event, const PlayedKey& key, machine::KeyboardSide& keyboard) {
    played(key, event.type, keyboard);
  }
  // The host's pumpInput, before the tool reads the machine. A release that must wait until
  // the tool has taken the key's bytes from the key buffer is applied here, at a PollKey
  // pump that comes after they were taken.
  virtual void pump(platform::Host::PumpPoint where, machine::KeyboardSide& keyboard) = 0;
  // Every key this tracker holds goes up (suspend, focus lost, end of the run).
  virtual void releaseAll(machine::KeyboardSide& keyboard) = 0;
};

}  // namespace tarv::host
