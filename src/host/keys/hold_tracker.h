#pragma once
// How the keys the terminal reports become held keys on the PC-9801's matrix. A terminal
// that reports releases can say exactly when a key goes up; a legacy terminal cannot, and
// the holds are inferred (inferred_holds.h). The terminal input owns one tracker and hands
// it every played key in order; the tracker sends the makes and breaks, in the order a
// PC-9801 keyboard would, to the pacer, which hands them to the keyboard side in their turn
// (keystroke_pacer.h).

#include "host/keys/host_key_event.h"
#include "host/keys/host_key_map.h"
#include "host/keys/key_player.h"
#include "host/keys/keystroke_pacer.h"
#include "machine/key_codes.h"

namespace tarv::host::keys {

class HoldTracker {
 public:
  virtual ~HoldTracker() = default;

  // A key the terminal reported, with what the PC-9801 key it plays stores when pressed.
  virtual void played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) = 0;
  // The same, with the host key it came from: a tracker that follows reported releases
  // needs to know which host key goes up (left and right SHIFT are two keys of one PC-9801
  // key) and whether a release will be reported at all.
  virtual void playedEvent(const HostKeyEvent& event, const PlayedKey& key, KeystrokePacer& keystrokes) {
    played(key, event.type, keystrokes);
  }
  // Every key this tracker holds goes up (suspend, focus lost, end of the run).
  virtual void releaseAll(KeystrokePacer& keystrokes) = 0;
};

}  // namespace tarv::host::keys
