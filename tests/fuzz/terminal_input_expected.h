#pragma once
// What the terminal's bytes say, read beside the input path the fuzzer drives: a decoder of
// its own, fed the same reads a byte at a time (so cutting a read anywhere must change
// nothing), each key played as the PC-9801 key it is under the run's keymap (pc98, on the
// us layout). The input path's keystrokes, as the
// key buffer and the key matrix show them, are checked against it: every press that stores
// bytes, in order; which keys the inferred holds hold; which reported keys are still down.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "host/keys/hold_tracker.h"
#include "host/keys/host_key_map.h"
#include "host/keys/key_player.h"
#include "host/keys/terminal_decoder.h"
#include "machine/keystroke.h"

namespace tarv::fuzz {

// A press that stores bytes, with the modifier keys (shift-status bits) that must be held
// while the tool takes its key string.
struct ExpectedPress {
  machine::Keystroke press;
  std::uint8_t heldWith = 0;
  bool exactly = false;  // inferred holds: that key and those modifiers, nothing else
  // CTRL+S never reaches the key buffer; S may be CTRL+S when keys the terminal reported
  // may hold CTRL beside it.
  bool takenOut = false;
  bool mayBeTakenOut = false;
};

using Groups = std::array<std::uint8_t, 16>;

class ExpectedInput {
 public:
  using Clock = std::chrono::steady_clock;

  void feed(std::span<const std::uint8_t> bytes, Clock::time_point now) {
    for (const std::uint8_t byte : bytes) decoder_.feed(byte, now, events_);
    play();
  }
  void expire(Clock::time_point now) {
    decoder_.expire(now, events_);
    play();
  }
  void expectCursorReport() { decoder_.expectCursorReport(); }
  void useKeyboardProtocol() {
    decoder_.setKeyboardProtocol(true);
    keyboardProtocol_ = true;
    releaseAll();
  }
  // Every held key went up (a suspend, the protocol's start).
  void releaseAll() {
    reportedDown_.clear();
    lastInferred_.reset();
  }

  std::optional<host::keys::TerminalDecoder::Clock::time_point> deadline() const { return decoder_.deadline(); }
  host::keys::ReplyQueue& replies() { return decoder_.replies(); }
  const std::vector<ExpectedPress>& presses() const { return presses_; }
  bool keyboardProtocol() const { return keyboardProtocol_; }
  // Every key the terminal reported down it has reported up again.
  bool everyReportedKeyUp() const { return reportedDown_.empty(); }
  // The matrix the inferred holds leave once every keystroke has reached it: the last key
  // played and the modifiers its bytes prove.
  Groups inferredMatrix() const {
    Groups groups{};
    if (lastInferred_) holdOn(groups, *lastInferred_);
    return groups;
  }
  // The keys `press` and its modifiers `heldWith` hold, as groups.
  static Groups keysOf(const ExpectedPress& p) {
    Groups groups{};
    holdOn(groups, host::keys::PlayedKey{p.press, p.heldWith});
    return groups;
  }

 private:
  static void hold(Groups& groups, machine::KeyCode code) {
    if (code < 0x80) groups[static_cast<std::size_t>(machine::groupOf(code))] |= machine::bitOf(code);
  }
  static void holdOn(Groups& groups, const host::keys::PlayedKey& key) {
    hold(groups, key.press.keyCode);
    for (std::uint8_t i = 0; i < key.alsoHeldCount; ++i) hold(groups, key.alsoHeld[i]);
    for (const host::keys::ModifierKey& m : host::keys::kPc98ModifierKeys) {
      if (key.modifiers & m.bit) hold(groups, m.code);
    }
  }

  // As the terminal input plays each key: a release stores nothing and, reported, lets its
  // key go; every other key played stores its press's bytes once.
  void play() {
    for (const host::keys::HostKeyEvent& e : events_) {
      const bool reported = keyboardProtocol_ && e.reported;
      if (reported && e.type == host::keys::KeyEventType::Release) reportedDown_.erase({e.key, e.character});
      const std::optional<host::keys::PlayedKey> key = player_.play(e);
      if (!key || e.type == host::keys::KeyEventType::Release) continue;
      ExpectedPress p{key->press};
      if (!keyboardProtocol_) {
        lastInferred_ = *key;
        p.heldWith = key->modifiers;
        p.exactly = true;
      } else if (reported) {
        reportedDown_.insert({e.key, e.character});
        p.heldWith = key->modifiers & host::keys::modifierKeysOf(e.modifiers);
      }
      if (p.press.keyCode == machine::key::kS) {
        p.takenOut = (p.heldWith & machine::shift::kCtrl) != 0;
        p.mayBeTakenOut = !p.takenOut && !p.exactly;
      }
      if (p.press.length > 0) presses_.push_back(p);
    }
    events_.clear();
  }

  host::keys::TerminalDecoder decoder_;
  host::keys::KeyPlayer player_;
  std::vector<host::keys::HostKeyEvent> events_;
  std::vector<ExpectedPress> presses_;
  bool keyboardProtocol_ = false;
  std::set<std::pair<host::keys::HostKey, char32_t>> reportedDown_;
  std::optional<host::keys::PlayedKey> lastInferred_;
};

}  // namespace tarv::fuzz
