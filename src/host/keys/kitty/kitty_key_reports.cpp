#include "host/keys/kitty/kitty_key_reports.h"

#include "encoding/control_characters.h"
#include "host/keys/key_modifiers.h"

namespace tarv::host::keys::kitty {

namespace {

// The code points the protocol keeps for keys that type nothing (Unicode's private use
// area from 57344 on); nothing it numbers there is text.
constexpr std::uint32_t kFirstFunctionalCode = 57344;
constexpr std::uint32_t kLastFunctionalCode = 63743;

struct Reported {
  HostKey key;
  char32_t character = 0;  // Keypad: what the key types
};

std::optional<Reported> functionalKey(std::uint32_t code) {
  switch (code) {
    case 27: case 57344: return Reported{HostKey::Escape};
    case 13: case 57345: return Reported{HostKey::Enter};
    case 9: case 57346: return Reported{HostKey::Tab};
    case 127: case 8: case 57347: return Reported{HostKey::Backspace};
    case 57348: return Reported{HostKey::Insert};
    case 57349: return Reported{HostKey::Delete};
    case 57350: return Reported{HostKey::Left};
    case 57351: return Reported{HostKey::Right};
    case 57352: return Reported{HostKey::Up};
    case 57353: return Reported{HostKey::Down};
    case 57354: return Reported{HostKey::PageUp};
    case 57355: return Reported{HostKey::PageDown};
    case 57356: return Reported{HostKey::Home};
    case 57357: return Reported{HostKey::End};
    case 57358: return Reported{HostKey::CapsLock};
    case 57361: return Reported{HostKey::PrintScreen};
    case 57362: return Reported{HostKey::Pause};
    // The keypad by the key, whatever Num Lock makes it type: 0-9, then . / * - + Enter = ,
    // then the Num Lock off names of the digit keys.
    case 57409: case 57426: return Reported{HostKey::Keypad, '.'};
    case 57410: return Reported{HostKey::Keypad, '/'};
    case 57411: return Reported{HostKey::Keypad, '*'};
    case 57412: return Reported{HostKey::Keypad, '-'};
    case 57413: return Reported{HostKey::Keypad, '+'};
    case 57414: return Reported{HostKey::Keypad, '\r'};
    case 57415: return Reported{HostKey::Keypad, '='};
    case 57416: return Reported{HostKey::Keypad, ','};
    case 57417: return Reported{HostKey::Keypad, '4'};
    case 57418: return Reported{HostKey::Keypad, '6'};
    case 57419: return Reported{HostKey::Keypad, '8'};
    case 57420: return Reported{HostKey::Keypad, '2'};
    case 57421: return Reported{HostKey::Keypad, '9'};
    case 57422: return Reported{HostKey::Keypad, '3'};
    case 57423: return Reported{HostKey::Keypad, '7'};
    case 57424: return Reported{HostKey::Keypad, '1'};
    case 57425: return Reported{HostKey::Keypad, '0'};
    case 57427: return Reported{HostKey::Keypad, '5'};
    case 57441: return Reported{HostKey::LeftShift};
    case 57442: return Reported{HostKey::LeftControl};
    case 57443: return Reported{HostKey::LeftAlt};
    case 57446: return Reported{HostKey::LeftMeta};
    case 57447: return Reported{HostKey::RightShift};
    case 57448: return Reported{HostKey::RightControl};
    case 57449: return Reported{HostKey::RightAlt};
    case 57452: return Reported{HostKey::RightMeta};
    case 57453: return Reported{HostKey::AltGraph};
    default: break;
  }
  if (code >= 57399 && code <= 57408) return Reported{HostKey::Keypad, static_cast<char32_t>('0' + (code - 57399))};
  if (code >= 57364 && code <= 57378) return Reported{functionKey(static_cast<int>(code - 57364) + 1)};
  return std::nullopt;
}

std::optional<HostKeyEvent> event(const Reported& key, const ControlSequence& s) {
  const std::optional<KeyModifiers> m = keyModifiersAt(s, 1, ModifierBits::Kitty);
  if (!m) return std::nullopt;
  return HostKeyEvent{key.key, key.character, m->bits, m->type};
}

}  // namespace

std::optional<HostKeyEvent> keyFromKittyReport(const ControlSequence& s) {
  if (s.introducer != '[' || s.privateMarker != 0 || s.intermediateCount != 0) return std::nullopt;
  // The associated text (flag 16) is a third parameter; this system never asks for it.
  if (s.parameterCount > 3) return std::nullopt;

  if (s.final == 'E' || s.final == '~') {
    // The keypad's middle key with Num Lock off: CSI E, CSI 1;mods E, CSI 57427;mods ~.
    const std::uint32_t first = s.parameter(0, 0, 1);
    if (s.hasSubParameters(0) || s.parameterCount > 2) return std::nullopt;
    if ((s.final == 'E' && first == 1) || (s.final == '~' && first == 57427)) {
      return event(Reported{HostKey::Keypad, '5'}, s);
    }
    return std::nullopt;
  }
  if (s.final != 'u') return std::nullopt;

  const std::uint32_t code = s.parameter(0);
  if (code == ControlSequence::kAbsent) return std::nullopt;
  if (const std::optional<Reported> key = functionalKey(code)) return event(*key, s);
  if (code >= kFirstFunctionalCode && code <= kLastFunctionalCode) return std::nullopt;
  // A text key. Controls, surrogates and what lies beyond Unicode type nothing.
  const bool control = encoding::isControlCharacter(code);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (control || surrogate || code > 0x10FFFF) return std::nullopt;
  std::optional<HostKeyEvent> text = event(Reported{HostKey::Character, static_cast<char32_t>(code)}, s);
  // With the alternate keys asked for, the key's place comes as its third sub-parameter.
  if (text) {
    const std::uint32_t base = s.parameter(0, 2, 0);
    const bool baseIsText = base >= 0x20 && base < 0x7F;
    if (baseIsText && base != code) text->baseKey = static_cast<char32_t>(base);
  }
  return text;
}

}  // namespace tarv::host::keys::kitty
