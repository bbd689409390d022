/*
 * Keeps a list of holds so that a key stays down on the matrix until the tool has taken what it
 * stored in the key buffer. A press records its hold, is delivered, and only then are release
 * targets set, as values of the buffer's taken count; a key whose releases are reported gets its
 * target from the release event instead. The pump compares targets with the count seen at the
 * latest PollKey pump and sends the breaks. Several holds may share one code, which goes up when
 * the last of them is removed.
 */
#include "platform/host/input/reported_holds.h"

#include <algorithm>

namespace tarv::host {

namespace {

namespace key = machine::key;
namespace shift = machine::shift;

struct Modifier {
  std::uint8_t bit;
  machine::KeyCode code;
};
// In the order a PC-9801 keyboard sends them down.
constexpr std::array<Modifier, 3> kModifiers{{
    {shift::kShift, key::kShift},
    {shift::kGrph, key::kGrph},
    {shift::kCtrl, key::kCtrl},
}};

}  // namespace

void ReportedHolds::played(const PlayedKey& key, KeyEventType type, machine::KeyboardSide& keyboard) {
  if (type == KeyEventType::Release) return;  // with no host key there is nothing to let go
  pressModifiers(key.modifiers, Origin::Tap, keyboard);
  if (Hold* held = find(Origin::Tap, HostKey::Character, 0, key.press.keyCode)) {
    // dueAfterStored skips a hold that already has a target, so the old one is cleared to let this
    // press set a new one.
    held->releaseAt.reset();
  } else if (key.press.keyCode < 0x80) {
    add(Hold{Origin::Tap, HostKey::Character, 0, key.press.keyCode, std::nullopt}, keyboard);
  }
  keyboard.deliver(key.press);
  dueAfterStored(Origin::Tap, keyboard);
}

void ReportedHolds::playedEvent(const HostKeyEvent& event, const PlayedKey& key, machine::KeyboardSide& keyboard) {
  if (!event.reported) {
    played(key, event.type, keyboard);
    return;
  }
  if (event.type == KeyEventType::Release) {
    // A key that went down before the protocol was on was never pressed here.
    Hold* held = find(Origin::Reported, event.key, event.character, key::kNone);
    // The first release fixes the target; a second one for the same hold doesn't postpone it.
    if (held && !held->releaseAt) held->releaseAt = releaseTarget(keyboard);
    return;
  }
  // A press, or a repeat: the key is (still) down and stores its bytes once more.
  pressModifiers(key.modifiers, Origin::Proven, keyboard);
  Hold* held = find(Origin::Reported, event.key, event.character, key::kNone);
  const machine::KeyCode code = key.press.keyCode;
  if (held) {
    held->releaseAt.reset();
    if (held->code != code) {
      // The same host key now plays another key (its modifiers changed between repeats).
      const machine::KeyCode before = held->code;
      // The new code goes in first: releaseIfFree scans this hold too, and with the old code still
      // in it would send no break.
      held->code = code;
      releaseIfFree(before, keyboard);
    }
  } else {
    add(Hold{Origin::Reported, event.key, event.character, code, std::nullopt}, keyboard);
  }
  keyboard.deliver(key.press);
  dueAfterStored(Origin::Proven, keyboard);
}

void ReportedHolds::pump(platform::Host::PumpPoint where, machine::KeyboardSide& keyboard) {
  // Other pump points reuse the count from the latest PollKey pump: with target 13, a taken count
  // that reaches 13 after that pump releases nothing until the next PollKey pump.
  if (where == platform::Host::PumpPoint::PollKey) takenAtPollPump_ = keyboard.buffer().takenCount();
  applyReleases(takenAtPollPump_, keyboard);
}

void ReportedHolds::releaseAll(machine::KeyboardSide& keyboard) {
  while (count_ > 0) remove(count_ - 1, keyboard);
}

ReportedHolds::Hold* ReportedHolds::find(Origin origin, HostKey hostKey, char32_t character, machine::KeyCode code) {
  for (std::size_t i = 0; i < count_; ++i) {
    Hold& h = holds_[i];
    if (h.origin != origin) continue;
    // Reported holds match by host key, whatever code they play now; the others match by code
    // alone.
    const bool same = origin == Origin::Reported ? (h.key == hostKey && h.character == character) : h.code == code;
    if (same) return &h;
  }
  return nullptr;
}

ReportedHolds::Hold& ReportedHolds::add(const Hold& hold, machine::KeyboardSide& keyboard) {
  if (count_ == kMaxHolds) {
    // More keys down than any keyboard has: the oldest hold gives way, a due one first.
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      if (holds_[i].releaseAt) {
        oldest = i;
        break;
      }
    }
    remove(oldest, keyboard);
  }
  holds_[count_] = hold;
  return holds_[count_++];
}

void ReportedHolds::pressModifiers(std::uint8_t modifiers, Origin origin, machine::KeyboardSide& keyboard) {
  for (const Modifier& m : kModifiers) {
    if ((modifiers & m.bit) == 0) continue;
    if (Hold* held = find(origin, HostKey::Character, 0, m.code)) {
      held->releaseAt.reset();
      continue;
    }
    if (keyboard.matrix().isHeld(m.code)) continue;  // its own key is down
    add(Hold{origin, HostKey::Character, 0, m.code, std::nullopt}, keyboard);
    keyboard.deliver(machine::Keystroke::press(m.code));
  }
}

std::uint64_t ReportedHolds::releaseTarget(const machine::KeyboardSide& keyboard) {
  const machine::KeyBuffer& buffer = keyboard.buffer();
  // With 10 taken and 3 waiting the target is 13, reached once those 3 are taken. The maximum
  // keeps a later target from falling below an earlier one.
  lastTarget_ = std::max(lastTarget_, buffer.takenCount() + buffer.size());
  return lastTarget_;
}

void ReportedHolds::dueAfterStored(Origin origin, machine::KeyboardSide& keyboard) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (holds_[i].origin == origin && !holds_[i].releaseAt) holds_[i].releaseAt = releaseTarget(keyboard);
  }
}

void ReportedHolds::applyReleases(std::uint64_t taken, machine::KeyboardSide& keyboard) {
  std::size_t i = 0;
  while (i < count_) {
    if (holds_[i].releaseAt && *holds_[i].releaseAt <= taken) {
      // remove moves the next hold into slot i, so i stays put.
      remove(i, keyboard);
    } else {
      ++i;
    }
  }
}

void ReportedHolds::remove(std::size_t index, machine::KeyboardSide& keyboard) {
  const machine::KeyCode code = holds_[index].code;
  std::copy(holds_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
            holds_.begin() + static_cast<std::ptrdiff_t>(count_), holds_.begin() + static_cast<std::ptrdiff_t>(index));
  // Counted out before the check, so that the removed hold can't keep its own key down.
  --count_;
  releaseIfFree(code, keyboard);
}

void ReportedHolds::releaseIfFree(machine::KeyCode code, machine::KeyboardSide& keyboard) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (holds_[i].code == code) return;
  }
  keyboard.deliver(machine::Keystroke::release(code));
}

}  // namespace tarv::host
