#pragma once
// One control sequence as a terminal sent it: CSI (ESC [) or SS3 (ESC O), an optional
// private marker, numeric parameters with ':' sub-parameters, intermediates, a final byte.
// Fixed capacity: a sequence that does not fit is dropped whole by the decoder.

#include <array>
#include <cstdint>
#include <string>

namespace tarv::host::keys {

struct ControlSequence {
  static constexpr std::size_t kMaxParameters = 16;
  static constexpr std::size_t kMaxSubParameters = 8;
  static constexpr std::size_t kMaxIntermediates = 2;
  // A parameter left empty ("CSI ;5A"), or one that was never sent.
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
  // Larger numbers are held at this value, so no input can overflow them.
  static constexpr std::uint32_t kMaxValue = 99'999'999;

  struct Parameter {
    std::array<std::uint32_t, kMaxSubParameters> values{};
    std::uint8_t count = 0;  // values sent, sub-parameters included
  };

  char introducer = '[';  // '[' for CSI, 'O' for SS3
  char privateMarker = 0; // '<', '=', '>' or '?' when the sequence began with one
  std::array<Parameter, kMaxParameters> parameters{};
  std::uint8_t parameterCount = 0;
  std::array<char, kMaxIntermediates> intermediates{};
  std::uint8_t intermediateCount = 0;
  char final = 0;

  // Parameter i, sub-parameter s; `fallback` when it was empty or not sent.
  std::uint32_t parameter(std::size_t i, std::size_t s = 0, std::uint32_t fallback = kAbsent) const {
    if (i >= parameterCount || s >= parameters[i].count) return fallback;
    const std::uint32_t v = parameters[i].values[s];
    return v == kAbsent ? fallback : v;
  }
  bool hasSubParameters(std::size_t i) const { return i < parameterCount && parameters[i].count > 1; }

  // "CSI ? 62 ; 22 c": for test failure messages and logs.
  std::string text() const;
};

// A sequence the terminal sent in answer to a query (device attributes, cursor position,
// keyboard protocol flags), kept for whoever asked.
using TerminalReply = ControlSequence;

}  // namespace tarv::host::keys
