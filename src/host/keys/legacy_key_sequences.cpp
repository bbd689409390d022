#include "host/keys/legacy_key_sequences.h"

#include "encoding/ascii_case.h"
#include "host/keys/key_modifiers.h"
#include "host/keys/kitty/kitty_key_reports.h"

namespace tarv::host::keys {

namespace {

std::optional<KeyModifiers> modifiersFrom(const ControlSequence& s, std::size_t index) {
  return keyModifiersAt(s, index, ModifierBits::Xterm);
}

// CSI n ~ and rxvt's CSI n ^ / n @ / n $.
std::optional<HostKey> numberedKey(std::uint32_t n) {
  switch (n) {
    case 1: case 7: return HostKey::Home;  // VT220 Find (Linux console, tmux); rxvt Home
    case 2: return HostKey::Insert;
    case 3: return HostKey::Delete;
    case 4: case 8: return HostKey::End;   // VT220 Select; rxvt End
    case 5: return HostKey::PageUp;
    case 6: return HostKey::PageDown;
    case 11: case 12: case 13: case 14: case 15:
      return functionKey(static_cast<int>(n) - 10);
    case 17: case 18: case 19: case 20: case 21:
      return functionKey(static_cast<int>(n) - 11);
    case 23: case 24: case 25: case 26:
      return functionKey(static_cast<int>(n) - 12);
    case 28: case 29:
      return functionKey(static_cast<int>(n) - 13);
    case 31: case 32: case 33: case 34:
      return functionKey(static_cast<int>(n) - 14);
    default: return std::nullopt;
  }
}

// The finals that name a key by letter: cursor keys, Home/End, F1-F4, Shift+Tab.
std::optional<HostKey> letterKey(char final) {
  switch (final) {
    case 'A': return HostKey::Up;
    case 'B': return HostKey::Down;
    case 'C': return HostKey::Right;
    case 'D': return HostKey::Left;
    case 'H': return HostKey::Home;
    case 'F': return HostKey::End;
    case 'P': return HostKey::F1;
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    default: return std::nullopt;
  }
}

// Keys the kitty protocol numbers that have no legacy form; kitty sends them as CSI n u
// even before the protocol is switched on.
std::optional<HostKey> numberedFunctionalKey(std::uint32_t code) {
  switch (code) {
    case 57361: return HostKey::PrintScreen;
    case 57362: return HostKey::Pause;
    default: return std::nullopt;
  }
}

// SS3 keypad keys in application keypad mode, by final byte: what each types.
char32_t keypadCharacter(char final) {
  switch (final) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'M': return '\r';
    default: return (final >= 'p' && final <= 'y') ? static_cast<char32_t>('0' + (final - 'p')) : 0;
  }
}

HostKeyEvent event(HostKey key, const KeyModifiers& m, std::uint8_t extra = 0) {
  return HostKeyEvent{key, 0, static_cast<std::uint8_t>(m.bits | extra), m.type};
}

std::optional<HostKeyEvent> fromSs3(const ControlSequence& s) {
  // Old terminals put a bare modifier number in an SS3 sequence (ESC O 2 P).
  const std::optional<KeyModifiers> m = modifiersFrom(s, s.parameterCount > 1 ? 1 : 0);
  if (!m) return std::nullopt;
  if (const std::optional<HostKey> key = letterKey(s.final)) return event(*key, *m);
  if (s.final >= 'a' && s.final <= 'd') {  // rxvt Ctrl+arrows
    return event(*letterKey(encoding::asciiUpper(s.final)), *m, modifier::kCtrl);
  }
  if (const char32_t c = keypadCharacter(s.final)) {
    HostKeyEvent e = event(HostKey::Keypad, *m);
    e.character = c;
    return e;
  }
  return std::nullopt;
}

std::optional<HostKeyEvent> fromCsi(const ControlSequence& s) {
  if (s.privateMarker != 0 || s.intermediateCount != 0) return std::nullopt;
  const std::uint32_t first = s.parameter(0, 0, 1);
  if (s.hasSubParameters(0) && s.final != 'u') return std::nullopt;

  if (const std::optional<HostKey> key = letterKey(s.final)) {
    // CSI A, CSI 1;5A. A first parameter other than 1 is something else (a cursor report).
    if (first != 1 || s.parameterCount > 2) return std::nullopt;
    const std::optional<KeyModifiers> m = modifiersFrom(s, 1);
    if (!m) return std::nullopt;
    // F3 with parameters is xterm's modified F3; CSI 1;1R carries no modifier and can only
    // be the cursor standing at the top left.
    if (s.final == 'R' && s.parameterCount > 0 && m->bits == 0) return std::nullopt;
    return event(*key, *m);
  }
  switch (s.final) {
    case 'Z': {  // Shift+Tab
      if (s.parameterCount > 0 && first != 1) return std::nullopt;
      const std::optional<KeyModifiers> m = modifiersFrom(s, 1);
      if (!m) return std::nullopt;
      return event(HostKey::Tab, *m, modifier::kShift);
    }
    case '~': case '^': case '@': case '$': {
      const std::optional<HostKey> key = numberedKey(first);
      const std::optional<KeyModifiers> m = modifiersFrom(s, 1);
      if (!key || !m || s.parameterCount > 2) return std::nullopt;
      const std::uint8_t extra = s.final == '^'   ? modifier::kCtrl
                                 : s.final == '@' ? modifier::kCtrl | modifier::kShift
                                 : s.final == '$' ? modifier::kShift
                                                  : 0;
      return event(*key, *m, extra);
    }
    case 'a': case 'b': case 'c': case 'd': {  // rxvt Shift+arrows
      if (s.parameterCount > 0) return std::nullopt;
      return event(*letterKey(encoding::asciiUpper(s.final)), KeyModifiers{}, modifier::kShift);
    }
    case 'u': {
      const std::optional<HostKey> key = numberedFunctionalKey(first);
      const std::optional<KeyModifiers> m = modifiersFrom(s, 1);
      if (!key || !m) return std::nullopt;
      return event(*key, *m);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<HostKeyEvent> keyFromSequence(const ControlSequence& sequence) {
  if (sequence.introducer == 'O') return fromSs3(sequence);
  if (const std::optional<HostKeyEvent> key = fromCsi(sequence)) return key;
  return kitty::keyFromKittyReport(sequence);
}

std::optional<HostKeyEvent> keyFromLinuxFunctionKey(char letter) {
  if (letter < 'A' || letter > 'E') return std::nullopt;
  return HostKeyEvent{functionKey(letter - 'A' + 1), 0, 0, KeyEventType::Press};
}

}  // namespace tarv::host::keys
