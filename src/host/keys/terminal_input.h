#pragma once
// Terminal bytes in, PC-9801 keystrokes out: decodes what a real terminal sends (escape
// sequences, C0 controls, ESC-prefixed Alt, UTF-8 text) and hands the keystrokes to the
// machine's keyboard side in order, one at a time as the tool goes on reading
// (keystroke_pacer.h), with the held keys that the bytes prove. The terminal host reads the
// bytes and tells the time; nothing here touches the OS.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/keys/control_sequence.h"
#include "host/keys/host_key_event.h"
#include "host/keys/key_player.h"
#include "host/keys/keystroke_pacer.h"
#include "host/keys/terminal_decoder.h"
#include "machine/keyboard_side.h"
#include "platform/run/host.h"

namespace tarv::host::keys {

class HoldTracker;

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TerminalInput(machine::KeyboardSide& keyboard);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Bytes read from the terminal at `now`. Their keystrokes reach the keyboard side at the
  // pumps that follow, each in its turn.
  void feed(std::span<const std::uint8_t> bytes, Clock::time_point now);
  // Decides what has waited long enough (a lone ESC becomes the ESC key).
  void expire(Clock::time_point now);
  // When expire must next be called; nothing when no sequence is pending.
  std::optional<Clock::time_point> deadline() const;
  // The host's pump, before the machine is read: the keystrokes whose turn has come reach
  // the keyboard side.
  void handOver(platform::run::Host::PumpPoint where) { keystrokes_.advance(where); }
  // Keystrokes decoded and not yet handed to the keyboard side.
  std::size_t keystrokesWaiting() const { return keystrokes_.waiting(); }
  // A step boundary's pump would hand a keystroke to the keyboard side now.
  bool keystrokeReady() const { return keystrokes_.ready(); }
  // Keystrokes wait for the keyboard side's records to be taken (KeystrokePacer).
  bool keystrokesWaitForRecords() const { return keystrokes_.waitsForRecords(); }
  // The tool takes its key strings from elsewhere (standard input), never from the key
  // buffer: keystrokes then reach the keyboard side as they arrive.
  void keyStringsFromElsewhere();

  // The next cursor position report is an answer, even where it has the shape of a key
  // (CSI 1;2R is also Shift+F3). Call once for each report requested.
  void expectCursorReport();
  // The terminal's answers to queries (device attributes, cursor position, keyboard
  // protocol flags), oldest first; nothing when none is waiting.
  std::optional<TerminalReply> takeTerminalReply();
  // Every keystroke still waiting reaches the keyboard side, then every held key goes up
  // (suspend, end of the run).
  void releaseHeldKeys();
  // Replaces how held keys follow the reported keys (the inferred holds by default), for a
  // terminal that reports releases. The keys held so far go up first, as releaseHeldKeys.
  void useHoldTracker(std::unique_ptr<HoldTracker> tracker);
  // The terminal now speaks the kitty keyboard protocol (its flags are pushed): keys come
  // as reports with their releases, and held keys follow them exactly (reported_holds.h).
  void useKeyboardProtocol();

  // How keys become PC-9801 keys: the keymap and the host layout (pc98 on the us layout
  // until told), and what the matrix holds (key_player.h).
  KeyPlayer& player() { return player_; }
  const KeyPlayer& player() const { return player_; }

 private:
  // The keys of what was decoded go to the hold tracker, which hands their keystrokes on.
  void play();

  // Before the rest, which hands keystrokes to it.
  KeystrokePacer keystrokes_;
  // Before the hold trackers, which hold its modifier keys.
  KeyPlayer player_;
  TerminalDecoder decoder_;
  std::unique_ptr<HoldTracker> holds_;
  std::vector<HostKeyEvent> events_;  // reused: one read's keys
};

}  // namespace tarv::host::keys
