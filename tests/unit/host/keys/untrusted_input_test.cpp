// Whatever bytes arrive, the input path never crashes, never stores a keystroke the
// console's reader could not take whole (a lone Shift-JIS lead byte, 0x80 or 0xFF would
// make it wait for a second byte that never comes), and never names a key that is not one.

#include <gtest/gtest.h>

#include <random>

#include "encoding/shift_jis.h"
#include "host/keys/host_key_map.h"
#include "host/keys/terminal_input.h"
#include "support/input_test_support.h"

namespace tarv::testing {
namespace {

// Why a played key would harm the tool, or nothing when it is sound.
std::optional<std::string> fault(const host::keys::PlayedKey& k) {
  const std::span<const std::uint8_t> text = k.press.text();
  if (k.press.keyCode >= 0x80 && k.press.keyCode != machine::key::kNone) return "key code out of range";
  if ((k.modifiers & ~(machine::shift::kShift | machine::shift::kGrph | machine::shift::kCtrl)) != 0) {
    return "modifier other than SHIFT, GRPH, CTRL";
  }
  const auto needsPair = [](std::uint8_t b) { return b == 0x80 || b == 0xFF || encoding::isShiftJisLeadByte(b); };
  if (text.size() == 1 && needsPair(text[0])) return "a first byte of a pair, alone";
  if (text.size() == 2 && !needsPair(text[0])) return "two bytes that are no pair";
  return std::nullopt;
}

void checkAll(const std::vector<std::uint8_t>& bytes, host::keys::TerminalDecoder& decoder, Clock::time_point now) {
  std::vector<host::keys::HostKeyEvent> events;
  decoder.feed(bytes, now, events);
  for (const host::keys::HostKeyEvent& e : events) {
    if (const auto played = host::keys::playHostKey(e)) {
      const std::optional<std::string> why = fault(*played);
      ASSERT_FALSE(why.has_value()) << *why << ": " << host::keys::describe(e) << " from " << hexOf(bytes);
    }
  }
}

TEST(UntrustedInput, EveryOneAndTwoByteInputPlaysSoundKeys) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      host::keys::TerminalDecoder decoder;
      const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
      checkAll(bytes, decoder, kT0);
      checkAll({}, decoder, kT0 + milliseconds(50));
      std::vector<host::keys::HostKeyEvent> settled;
      decoder.expire(kT0 + milliseconds(50), settled);
      ASSERT_FALSE(decoder.deadline().has_value()) << hexOf(bytes) << " left something pending past its timeout";
    }
  }
}

TEST(UntrustedInput, EveryCharacterOfTheBasicPlaneStoresWholeShiftJis) {
  // Text as an input method sends it: one UTF-8 character at a time.
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const host::keys::HostKeyEvent e{host::keys::HostKey::Character, c};
    if (const auto played = host::keys::playHostKey(e)) {
      const std::optional<std::string> why = fault(*played);
      ASSERT_FALSE(why.has_value()) << *why << ": " << host::keys::describe(e);
    }
  }
}

TEST(UntrustedInput, RandomStreamsNeverBreakTheInputPathAndItRecovers) {
  // Bytes drawn mostly from what sequences are made of, so that broken, nested, cut-off
  // and overlong sequences are frequent.
  const std::string alphabet = "\x1b\x1b\x1b[[[O;;:::0123456789?>$~^@ABCDHFPQRSZu\x80\xc3\xe3\xf0\xbf\x7f\x03\x13\x0d";
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> gap(0, 60);

  machine::KeyboardSide keyboard;
  host::keys::TerminalInput input(keyboard);
  host::keys::TerminalDecoder decoder;
  Clock::time_point now = kT0;
  for (int read = 0; read < 20000; ++read) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(1 + read % 37));
    for (std::uint8_t& b : bytes) {
      b = (read % 5 == 0) ? static_cast<std::uint8_t>(anyByte(random))
                          : static_cast<std::uint8_t>(alphabet[static_cast<std::size_t>(pick(random))]);
    }
    now += milliseconds(gap(random));
    checkAll(bytes, decoder, now);
    input.feed(bytes, now);
    // The tool takes each key and acts on each record, so every keystroke gets its turn.
    do {
      input.handOver(platform::run::Host::PumpPoint::PollKey);
      keyboard.buffer().clear();
      keyboard.takeRecorded();
      keyboard.pauseRequest = false;
    } while (input.keystrokesWaiting() > 0);
    while (input.takeTerminalReply()) {
    }
  }
  // Whatever state it was left in, silence and then a plain key give that key.
  input.expire(now + milliseconds(50));
  keyboard.reset();
  input.releaseHeldKeys();
  input.feed(bytesOf("a"), now + milliseconds(100));
  input.handOver(platform::run::Host::PumpPoint::PollKey);
  ASSERT_EQ(keyboard.buffer().size(), 1u);
  EXPECT_EQ(keyboard.buffer().front(), 'a');
}

}  // namespace
}  // namespace tarv::testing
