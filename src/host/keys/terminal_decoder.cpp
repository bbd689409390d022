#include "host/keys/terminal_decoder.h"

#include "host/keys/legacy_key_sequences.h"

namespace tarv::host::keys {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

constexpr bool isFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool isParameterByte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool isIntermediateByte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// Replies to the queries a terminal program makes: device attributes (CSI ? ... c,
// CSI > ... c), keyboard protocol flags (CSI ? flags u), mode reports (... $ y), cursor
// position (CSI row;col R), device status (CSI 0 n), window reports (CSI 8;rows;cols t).
bool isReply(const ControlSequence& s) {
  if (s.introducer != '[') return false;
  if (s.privateMarker == '?' || s.privateMarker == '>' || s.privateMarker == '=') return true;
  if (s.privateMarker != 0) return false;
  switch (s.final) {
    case 'R': case 'c': case 'n': case 't': case 'y': return true;
    default: return false;
  }
}

}  // namespace

void TerminalDecoder::feed(std::uint8_t byte, Clock::time_point now, std::vector<HostKeyEvent>& out) {
  feed(std::span(&byte, 1), now, out);
}

void TerminalDecoder::feed(std::span<const std::uint8_t> bytes, Clock::time_point now,
                           std::vector<HostKeyEvent>& out) {
  if (bytes.empty()) return;
  // The bytes of one read arrived together: what had waited too long is settled once, before
  // the first of them, and each of the others follows the one before at once.
  expire(now, out);
  lastByte_ = now;
  for (const std::uint8_t byte : bytes) {
    // Plain text between sequences, with no ESC prefix to apply, is a key each byte: most
    // of what a paste is.
    if (state_ == State::Ground && !alt_ && byte >= 0x20 && byte < 0x7F) {
      out.push_back(HostKeyEvent{HostKey::Character, byte});
      continue;
    }
    switch (state_) {
      case State::Ground: ground(byte, out); break;
      case State::Escape: escape(byte, out); break;
      case State::Sequence: sequence(byte, out); break;
      case State::IgnoreSequence: ignoreSequence(byte, out); break;
      case State::LinuxFunction: linuxFunction(byte, out); break;
      case State::Utf8: utf8(byte, out); break;
    }
  }
}

void TerminalDecoder::expire(Clock::time_point now, std::vector<HostKeyEvent>& out) {
  if (state_ == State::Ground || now - lastByte_ < kEscapeTimeout) return;
  const State was = state_;
  state_ = State::Ground;
  if (was == State::Escape) {
    // ESC alone is the Esc key; ESC ESC is Alt+Esc.
    emit(HostKeyEvent{HostKey::Escape}, out);
  } else if (was == State::Sequence && sequenceBytes_ == 2) {
    // ESC [ or ESC O with nothing after it: Alt with that character.
    alt_ = true;
    emitCharacter(static_cast<char32_t>(current_.introducer), out);
  }
  alt_ = false;
}

std::optional<TerminalDecoder::Clock::time_point> TerminalDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return lastByte_ + kEscapeTimeout;
}

void TerminalDecoder::expectCursorReport() { ++cursorReportsExpected_; }

void TerminalDecoder::ground(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  if (byte == kEsc) {
    state_ = State::Escape;
    alt_ = false;
  } else if (byte < 0x20 || byte == 0x7F) {
    emitControl(byte, out);
  } else if (byte < 0x80) {
    emitCharacter(byte, out);
  } else {
    startUtf8(byte);
  }
}

void TerminalDecoder::escape(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  if (byte == '[' || byte == 'O') {
    startSequence(static_cast<char>(byte));
  } else if (alt_) {
    // ESC ESC then something other than a sequence: the first ESC was the Esc key, the
    // second prefixes what follows.
    alt_ = false;
    emit(HostKeyEvent{HostKey::Escape}, out);
    escape(byte, out);
  } else if (byte == kEsc) {
    alt_ = true;
  } else {
    state_ = State::Ground;
    alt_ = true;
    ground(byte, out);
  }
}

void TerminalDecoder::startSequence(char introducer) {
  state_ = State::Sequence;
  current_ = ControlSequence{};
  current_.introducer = introducer;
  sequenceBytes_ = 2;
  sequenceHasIntermediate_ = false;
}

void TerminalDecoder::sequence(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  ControlSequence& s = current_;
  const bool first = sequenceBytes_ == 2;
  if (++sequenceBytes_ > kMaxSequenceBytes) {
    state_ = State::IgnoreSequence;
    ignoreSequence(byte, out);
    return;
  }
  if (first && byte == '[' && s.introducer == '[') {
    state_ = State::LinuxFunction;
    return;
  }
  if (isParameterByte(byte)) {
    if (sequenceHasIntermediate_) {
      state_ = State::IgnoreSequence;
      return;
    }
    if (byte >= 0x3C) {  // < = > ?
      if (!first || s.introducer != '[') {
        state_ = State::IgnoreSequence;
      } else {
        s.privateMarker = static_cast<char>(byte);
      }
      return;
    }
    if (s.parameterCount == 0) {
      s.parameterCount = 1;
      s.parameters[0] = {{ControlSequence::kAbsent}, 1};
    }
    ControlSequence::Parameter& p = s.parameters[s.parameterCount - 1];
    if (byte == ';') {
      if (s.parameterCount == ControlSequence::kMaxParameters) {
        state_ = State::IgnoreSequence;
        return;
      }
      s.parameters[s.parameterCount++] = {{ControlSequence::kAbsent}, 1};
    } else if (byte == ':') {
      if (p.count == ControlSequence::kMaxSubParameters) {
        state_ = State::IgnoreSequence;
        return;
      }
      p.values[p.count++] = ControlSequence::kAbsent;
    } else {
      std::uint32_t& v = p.values[p.count - 1];
      const std::uint32_t digit = byte - '0';
      v = (v == ControlSequence::kAbsent) ? digit
          : v > (ControlSequence::kMaxValue - digit) / 10 ? ControlSequence::kMaxValue
                                                          : v * 10 + digit;
    }
    return;
  }
  if (isIntermediateByte(byte)) {
    if (s.introducer != '[') {
      state_ = State::IgnoreSequence;
      return;
    }
    // rxvt ends Shift+Insert, Shift+F11 ... with '$' (CSI 2$, CSI 23$): with one number and
    // nothing else before it, '$' is that key's last byte. Mode reports carry two numbers.
    if (byte == '$' && s.privateMarker == 0 && !sequenceHasIntermediate_ && s.parameterCount == 1 &&
        !s.hasSubParameters(0) && s.parameter(0) != ControlSequence::kAbsent) {
      s.final = '$';
      dispatchSequence(out);
      return;
    }
    if (s.intermediateCount == ControlSequence::kMaxIntermediates) {
      state_ = State::IgnoreSequence;
      return;
    }
    s.intermediates[s.intermediateCount++] = static_cast<char>(byte);
    sequenceHasIntermediate_ = true;
    return;
  }
  if (isFinalByte(byte)) {
    s.final = static_cast<char>(byte);
    dispatchSequence(out);
    return;
  }
  abandon(byte, out);
}

void TerminalDecoder::ignoreSequence(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  if (isParameterByte(byte) || isIntermediateByte(byte)) return;
  if (isFinalByte(byte)) {
    state_ = State::Ground;
    alt_ = false;
    return;
  }
  abandon(byte, out);
}

void TerminalDecoder::linuxFunction(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  if (!isFinalByte(byte)) {
    abandon(byte, out);
    return;
  }
  state_ = State::Ground;
  if (const std::optional<HostKeyEvent> key = keyFromLinuxFunctionKey(static_cast<char>(byte))) {
    emit(*key, out);
  }
  alt_ = false;
}

void TerminalDecoder::dispatchSequence(std::vector<HostKeyEvent>& out) {
  state_ = State::Ground;
  const ControlSequence& s = current_;
  const bool cursorReportShape =
      s.introducer == '[' && s.final == 'R' && s.privateMarker == 0 && s.intermediateCount == 0;
  if (cursorReportShape && cursorReportsExpected_ > 0) {
    --cursorReportsExpected_;
    replies_.push(s);
  } else if (std::optional<HostKeyEvent> key = keyFromSequence(s)) {
    key->reported = keyboardProtocol_;
    emit(*key, out);
  } else if (isReply(s)) {
    replies_.push(s);
  }
  alt_ = false;
}

void TerminalDecoder::abandon(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  state_ = State::Ground;
  alt_ = false;
  ground(byte, out);
}

void TerminalDecoder::startUtf8(std::uint8_t lead) {
  const std::optional<encoding::Utf8Lead> begins = encoding::utf8Lead(lead);
  if (!begins || begins->continuations == 0) {
    // A continuation byte with no lead, or a byte UTF-8 never uses: nothing was typed.
    state_ = State::Ground;
    alt_ = false;
    return;
  }
  lead_ = *begins;
  continuationsLeft_ = begins->continuations;
  codepoint_ = begins->bits;
  state_ = State::Utf8;
}

void TerminalDecoder::utf8(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  if (!encoding::isUtf8Continuation(byte)) {
    abandon(byte, out);
    return;
  }
  codepoint_ = (codepoint_ << 6) | (byte & 0x3F);
  if (--continuationsLeft_ > 0) return;
  state_ = State::Ground;
  if (!encoding::isUtf8Character(codepoint_, lead_)) {
    alt_ = false;
    return;
  }
  emitCharacter(codepoint_, out);
}

void TerminalDecoder::emit(HostKeyEvent event, std::vector<HostKeyEvent>& out) {
  if (alt_) event.modifiers |= modifier::kAlt;
  alt_ = false;
  out.push_back(event);
}

void TerminalDecoder::emitCharacter(char32_t c, std::vector<HostKeyEvent>& out) {
  if (c >= 0x80 && c <= 0x9F) {  // C1 controls are no text
    alt_ = false;
    return;
  }
  emit(HostKeyEvent{HostKey::Character, c}, out);
}

void TerminalDecoder::emitControl(std::uint8_t byte, std::vector<HostKeyEvent>& out) {
  HostKeyEvent e;
  switch (byte) {
    case 0x08: case 0x7F: e.key = HostKey::Backspace; break;
    case 0x09: e.key = HostKey::Tab; break;
    // LF is Enter too: tmux sends it for keypad Enter.
    case 0x0A: case 0x0D: e.key = HostKey::Enter; break;
    case 0x1B: e.key = HostKey::Escape; break;
    default:
      // The rest are Ctrl with the key that types them: NUL is Ctrl+Space, 0x01-0x1A are
      // Ctrl+A..Ctrl+Z, 0x1C-0x1F are Ctrl+\ ] ^ _.
      e.key = HostKey::Character;
      e.modifiers = modifier::kCtrl;
      if (byte == 0x00) {
        e.character = ' ';
      } else if (byte <= 0x1A) {
        e.character = static_cast<char32_t>('a' + byte - 1);
      } else {
        e.character = static_cast<char32_t>("\\]^_"[byte - 0x1C]);
      }
      break;
  }
  emit(e, out);
}

}  // namespace tarv::host::keys
