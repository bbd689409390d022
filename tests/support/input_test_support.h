#pragma once
// Helpers for the input tests: explicit time, byte strings written as hex, readable events.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys/host_key_event.h"
#include "host/keys/terminal_decoder.h"

namespace tarv::host::keys {

inline void PrintTo(const HostKeyEvent& e, std::ostream* os) { *os << describe(e); }

}  // namespace tarv::host::keys

namespace tarv::testing {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A fixed origin, so every test states its times exactly.
inline const Clock::time_point kT0 = Clock::time_point{} + std::chrono::hours(1);

// "1b 5b 31 3b 35 41" -> the bytes.
inline std::vector<std::uint8_t> hex(std::string_view text) {
  std::vector<std::uint8_t> out;
  std::istringstream in{std::string(text)};
  unsigned value = 0;
  while (in >> std::hex >> value) out.push_back(static_cast<std::uint8_t>(value));
  return out;
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x ", b);
    out += cell;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

namespace ev {
using host::keys::HostKey;
using host::keys::HostKeyEvent;
namespace mod = host::keys::modifier;
inline HostKeyEvent ch(char32_t c, std::uint8_t m = 0) { return {HostKey::Character, c, m}; }
inline HostKeyEvent key(HostKey k, std::uint8_t m = 0) { return {k, 0, m}; }
inline HostKeyEvent fn(int n, std::uint8_t m = 0) { return {host::keys::functionKey(n), 0, m}; }
inline HostKeyEvent keypad(char32_t c) { return {HostKey::Keypad, c, 0}; }
}  // namespace ev

// Every byte at kT0, then time enough for any incomplete sequence to settle.
inline std::vector<host::keys::HostKeyEvent> decodeAll(host::keys::TerminalDecoder& decoder,
                                                       const std::vector<std::uint8_t>& bytes) {
  std::vector<host::keys::HostKeyEvent> out;
  decoder.feed(bytes, kT0, out);
  decoder.expire(kT0 + host::keys::TerminalDecoder::kEscapeTimeout, out);
  return out;
}

inline std::vector<host::keys::HostKeyEvent> decodeAll(const std::vector<std::uint8_t>& bytes) {
  host::keys::TerminalDecoder decoder;
  return decodeAll(decoder, bytes);
}

}  // namespace tarv::testing
