#include "host/terminal/terminal_description.h"

#include <cstdint>

#include "encoding/terminal_safe_text.h"
#include "os/posix/terminfo_entry.h"

namespace tarv::host::terminal {

namespace {

constexpr unsigned kLegacyMagic = 0432;    // 16-bit numbers
constexpr unsigned kExtendedMagic = 01036;  // 32-bit numbers
constexpr std::size_t kMaxColors = 13;
constexpr std::size_t kColumnAddress = 8;
constexpr std::size_t kCursorAddress = 10;
constexpr std::size_t kExitUnderline = 44;
constexpr std::size_t kSetForeground = 359;

class EntryReader {
 public:
  explicit EntryReader(std::string_view bytes) : bytes_(bytes) {}

  bool read() {
    if (bytes_.size() < 12) return false;
    const unsigned magic = u16(0);
    if (magic != kLegacyMagic && magic != kExtendedMagic) return false;
    numberSize_ = magic == kExtendedMagic ? 4 : 2;
    const std::size_t names = u16(2);
    const std::size_t booleans = u16(4);
    numberCount_ = u16(6);
    stringCount_ = u16(8);
    const std::size_t table = u16(10);
    std::size_t at = 12 + names + booleans;
    if (at % 2 != 0) ++at;  // the numbers start on an even byte
    numbers_ = at;
    offsets_ = numbers_ + numberCount_ * numberSize_;
    table_ = offsets_ + stringCount_ * 2;
    tableEnd_ = table_ + table;
    return tableEnd_ <= bytes_.size();
  }

  long number(std::size_t index) const {
    if (index >= numberCount_) return -1;
    const std::size_t at = numbers_ + index * numberSize_;
    if (numberSize_ == 2) return static_cast<std::int16_t>(u16(at));
    return static_cast<std::int32_t>(u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16));
  }

  // The string capability `index`, its padding ($<...>) left in; nothing when absent.
  std::optional<std::string_view> string(std::size_t index) const {
    if (index >= stringCount_) return std::nullopt;
    const auto offset = static_cast<std::int16_t>(u16(offsets_ + index * 2));
    if (offset < 0) return std::nullopt;  // absent, or cancelled
    const std::size_t from = table_ + static_cast<std::size_t>(offset);
    if (from >= tableEnd_) return std::nullopt;
    const std::size_t end = bytes_.find('\0', from);
    if (end == std::string_view::npos || end > tableEnd_) return std::nullopt;
    return bytes_.substr(from, end - from);
  }

 private:
  unsigned u16(std::size_t at) const {
    return static_cast<unsigned char>(bytes_[at]) | (static_cast<unsigned>(static_cast<unsigned char>(bytes_[at + 1])) << 8);
  }

  std::string_view bytes_;
  std::size_t numberSize_ = 2;
  std::size_t numberCount_ = 0;
  std::size_t stringCount_ = 0;
  std::size_t numbers_ = 0;
  std::size_t offsets_ = 0;
  std::size_t table_ = 0;
  std::size_t tableEnd_ = 0;
};

// The capability without its padding: "\E[24m$<2>" is "\E[24m".
std::string_view withoutPadding(std::string_view capability) {
  const std::size_t padding = capability.find("$<");
  return padding == std::string_view::npos ? capability : capability.substr(0, padding);
}

}  // namespace

std::optional<TerminalDescription> describedTerminal(std::string_view entry) {
  EntryReader reader(entry);
  if (!reader.read()) return std::nullopt;
  TerminalDescription description;
  description.placesCursor = reader.string(kCursorAddress).has_value();
  description.abilities.colours = reader.number(kMaxColors) >= 8 && reader.string(kSetForeground).has_value();
  description.abilities.columnAddress = reader.string(kColumnAddress).has_value();
  const std::optional<std::string_view> underlineOff = reader.string(kExitUnderline);
  description.abilities.attributesOffAlone = underlineOff && withoutPadding(*underlineOff) == "\x1b[24m";
  return description;
}

TerminalChoice terminalNamed(const std::optional<std::string>& term) {
  const auto refused = [](const std::string& why) {
    return TerminalChoice{{}, why + ", which the screens need: run tarv in a terminal such as xterm, or set TERM to "
                                    "the terminal's own name"};
  };
  if (!term) return refused("TERM is not set, so the terminal is not known to place the cursor");
  if (term->empty()) return refused("TERM is empty, so the terminal is not known to place the cursor");
  // Outside text: shown only made safe.
  const std::string name = "TERM=" + encoding::escapeForTerminal(*term);
  const std::optional<std::string> entry = os::posix::readTerminfoEntry(*term);
  const std::optional<TerminalDescription> description = entry ? describedTerminal(*entry) : std::nullopt;
  if (!description) return refused(name + " has no terminfo entry, so the terminal is not known to place the cursor");
  if (!description->placesCursor) return refused(name + " names a terminal that cannot place the cursor");
  return {description->abilities, {}};
}

}  // namespace tarv::host::terminal
