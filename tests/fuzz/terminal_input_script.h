#pragma once
// How the terminal input fuzzer reads its bytes, and how its seeds are written: a run's
// settings, then the reads a terminal sends, each with the time since the one before and
// what the host and the tool do around it.
//
//   byte 0   the run's settings (run:: bits)
//   byte 1   the key code of user trap 15 (with run::kUserTrap)
//   then, to the end, reads: an op byte, a length byte and that many bytes (fewer at the end)
//     op bits 0-2  the time since the last read, kGaps[bits]
//        bits 3-5  how many passes the tool makes after it (a step boundary, then a pollKey)
//        bits 6-7  what comes before it (Before)
//   A read of no bytes is a wait that its deadline ended.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarv::fuzz {

namespace run {
inline constexpr std::uint8_t kQuitTrap = 0x01;         // trap 30, STOP, is on
inline constexpr std::uint8_t kFixedTraps = 0x02;       // traps 1-14 and 31 are on
inline constexpr std::uint8_t kUserTrap = 0x04;         // trap 15 is on, with byte 1's key
inline constexpr std::uint8_t kKeyboardProtocol = 0x08; // the terminal speaks it from the start
inline constexpr std::uint8_t kKeyStringsFromElsewhere = 0x10;  // standard input is no terminal
// Bits 5-7: SHIFT, GRPH and CTRL in the shift-status byte user trap 15 matches.
inline constexpr int kUserTrapShiftAt = 5;
}  // namespace run

// Either side of the ESC timeout (50 ms), and more.
inline constexpr std::array<std::chrono::milliseconds, 8> kGaps{
    std::chrono::milliseconds(0),  std::chrono::milliseconds(1),  std::chrono::milliseconds(10),
    std::chrono::milliseconds(49), std::chrono::milliseconds(50), std::chrono::milliseconds(51),
    std::chrono::milliseconds(200), std::chrono::milliseconds(3000)};

enum class Before : std::uint8_t {
  Nothing,
  CursorReportAsked,   // the host asked where the cursor is: a report is an answer
  KeyboardProtocolOn,  // the terminal answered that it speaks the kitty keyboard protocol
  Suspended,           // a stop and a continue: every held key went up
};

inline constexpr std::size_t kMaxPasses = 7;
inline constexpr std::size_t kMaxReadLength = 255;

// Writes a script, for the seeds.
class ScriptWriter {
 public:
  explicit ScriptWriter(std::uint8_t settings, std::uint8_t userTrapKey = 0) : bytes_{settings, userTrapKey} {}

  // `text` in one read `gap` (an index of kGaps) after the last, then `passes` of the tool.
  // A text longer than one read's length goes in several, at once one after the other.
  ScriptWriter& read(std::string_view text, int gap = 0, int passes = 1, Before before = Before::Nothing) {
    do {
      const std::string_view piece = text.substr(0, kMaxReadLength);
      text.remove_prefix(piece.size());
      bytes_.push_back(static_cast<std::uint8_t>(gap | (passes << 3) | (static_cast<int>(before) << 6)));
      bytes_.push_back(static_cast<std::uint8_t>(piece.size()));
      bytes_.insert(bytes_.end(), piece.begin(), piece.end());
      gap = 0;
      before = Before::Nothing;
    } while (!text.empty());
    return *this;
  }
  // Each byte of `text` a read of its own, `gap` apart.
  ScriptWriter& bytewise(std::string_view text, int gap = 0, int passes = 1) {
    for (const char c : text) read(std::string_view(&c, 1), gap, passes);
    return *this;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tarv::fuzz
