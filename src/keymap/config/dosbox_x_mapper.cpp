#include "keymap/config/dosbox_x_mapper.h"

#include <array>
#include <optional>

#include "encoding/ascii_case.h"
#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {

namespace {

constexpr std::size_t kBufferBytes = 512;

// DOSBox-X's line buffer, with the C string operations it reads the file by. Positions are
// indexes into the buffer; every string ends at a NUL within it, as the last byte is never
// written with anything else. (What the buffer held before the first line is unknown in
// DOSBox-X; here it is zeros.)
class LineBuffer {
 public:
  // Reads as fgets does: up to and with the next LF, at most 511 bytes.
  std::size_t fill(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && n < kBufferBytes - 1) {
      bytes_[n] = text[n];
      if (text[n++] == '\n') break;
    }
    bytes_[n] = '\0';
    return n;
  }

  std::size_t end(std::size_t at) const {
    while (bytes_[at] != '\0') ++at;
    return at;
  }
  std::size_t length(std::size_t at) const { return end(at) - at; }
  std::string_view view(std::size_t at) const { return {bytes_.data() + at, length(at)}; }
  char operator[](std::size_t at) const { return bytes_[at]; }
  void cut(std::size_t at) { bytes_[at] = '\0'; }

  std::size_t leftTrimmed(std::size_t at) const {
    while (bytes_[at] != '\0' && isCSpace(bytes_[at])) ++at;
    return at;
  }
  // Cuts the blanks off the end, but stops at a form feed, as DOSBox-X's does.
  void rightTrim(std::size_t at) {
    std::size_t past = end(at);
    while (past > at && bytes_[past - 1] != '\f' && isCSpace(bytes_[past - 1])) --past;
    bytes_[past] = '\0';
  }
  std::size_t trimmed(std::size_t at) {
    rightTrim(at);
    return leftTrimmed(at);
  }

  // The next word from `at`, which moves past it: a "quoted" one without its quotes, else
  // up to the next blank. The word is cut off with a NUL in the buffer.
  struct Word {
    std::size_t at;
    bool quoted;
  };
  Word nextWord(std::size_t& at) {
    std::size_t scan = leftTrimmed(at);
    if (bytes_[scan] == '"') {
      std::size_t close = scan + 1;
      while (bytes_[close] != '\0' && bytes_[close] != '"') ++close;
      if (bytes_[close] == '"') {
        bytes_[close] = '\0';
        at = leftTrimmed(close + 1);
        return {scan + 1, true};
      }
    }
    const std::size_t begin = scan;
    while (bytes_[scan] != '\0') {
      if (isCSpace(bytes_[scan])) {
        bytes_[scan++] = '\0';
        break;
      }
      ++scan;
    }
    at = scan;
    return {begin, false};
  }

 private:
  std::array<char, kBufferBytes> bytes_{};
};

// DOSBox-X's number reader: every byte counts as its distance from '0', a leading '-'
// negates, and the sum wraps as its unsigned 64-bit integer does.
std::uint64_t dosboxNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && word.front() == '-') {
    negative = true;
    word.remove_prefix(1);
  }
  std::uint64_t n = 0;
  for (const char c : word) {
    n = n * 10 + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c))) - '0';
  }
  return negative ? 0 - n : n;
}

bool isDecimal(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

class MapperReader {
 public:
  MapperReader(std::string_view text, ConfigProblems& problems) : text_(text), problems_(problems) {}

  DosboxXMapper read() {
    std::size_t line = 1;
    std::size_t start = 0;
    while (start < text_.size()) {
      const std::size_t n = buffer_.fill(text_.substr(start));
      const std::string_view chunk = text_.substr(start, n);
      const bool continued = start > 0 && text_[start - 1] != '\n';
      if (continued) problem(line, "DOSBox-X reads a line longer than 511 bytes as several lines");
      readLine(line);
      start += n;
      if (chunk.ends_with('\n')) ++line;
    }
    mapper_.replacesDefaults = !(otherSection_ && !bindLines_);
    if (mapper_.replacesDefaults) {
      bool anyBind = false;
      for (const MapperEvent& e : mapper_.events) anyBind = anyBind || !e.binds.empty();
      if (!anyBind) {
        problem(0, "DOSBox-X replaces every default bind with this file's, and it binds no key: no key reaches the "
                   "game");
      }
    }
    return std::move(mapper_);
  }

 private:
  // A trimmed line of the form [NAME], as one reading the file would see it.
  static std::optional<std::string> plainHeader(std::string_view chunk) {
    const std::size_t first = chunk.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t last = chunk.size();
    while (last > first && isCSpace(chunk[last - 1]) && chunk[last - 1] != '\f') --last;
    const std::string_view s = chunk.substr(first, last - first);
    if (s.size() > 2 && s.front() == '[' && s.back() == ']') return std::string(s.substr(1, s.size() - 2));
    return std::nullopt;
  }

  void readLine(std::size_t line) {
    const std::optional<std::string> looksLike = plainHeader(buffer_.view(0));
    // The pointer DOSBox-X trims and tests for a header is where the last trim left it.
    offset_ = buffer_.trimmed(offset_);
    const std::size_t length = buffer_.length(offset_);
    if (length > 2 && buffer_[offset_] == '[' && buffer_[offset_ + length - 1] == ']') {
      // DOSBox-X cuts the `]` at the header's length from the buffer's start, not the header's.
      buffer_.cut(length - 1);
      section_ = std::string(buffer_.view(offset_ + 1));
      if (!encoding::equalIgnoringAsciiCase(section_, "SDL2")) otherSection_ = true;
      if (!looksLike) {
        problem(line, "DOSBox-X reads section " + safeQuoted(section_) + " here, from an earlier line's bytes");
      } else if (*looksLike != section_) {
        problem(line, "DOSBox-X reads this header as section " + safeQuoted(section_) +
                          ": blanks at the start of this or an earlier line shift its reading");
      }
      return;
    }
    if (!section_.empty() && !encoding::equalIgnoringAsciiCase(section_, "SDL2")) return;
    if (looksLike) {
      problem(line, "DOSBox-X reads this header as a bind line: blanks at the start of an earlier line shift its "
                    "reading");
    }
    bindLines_ = true;
    readBindLine(line);
  }

  void readBindLine(std::size_t line) {
    std::size_t at = buffer_.trimmed(0);
    if (buffer_[at] == '\0') return;
    const LineBuffer::Word name = buffer_.nextWord(at);
    MapperEvent event{line, std::string(buffer_.view(name.at)), {}};
    for (LineBuffer::Word word = buffer_.nextWord(at); buffer_[word.at] != '\0'; word = buffer_.nextWord(at)) {
      const std::string shown(buffer_.view(word.at));
      if (encoding::startsWithIgnoringAsciiCase(shown, "key")) {
        readKeyBind(word, shown, line, event);
      } else if (!encoding::startsWithIgnoringAsciiCase(shown, "stick_")) {
        problem(line, "DOSBox-X ignores " + safeQuoted(shown) + ": it is no bind");
      }
    }
    mapper_.events.push_back(std::move(event));
  }

  void readKeyBind(LineBuffer::Word word, const std::string& shown, std::size_t line, MapperEvent& event) {
    std::size_t at = word.at;
    buffer_.nextWord(at);  // "key", or any word that begins so
    const std::string number(buffer_.view(buffer_.nextWord(at).at));
    const std::uint64_t scancode = dosboxNumber(number);
    if (!word.quoted) {
      problem(line, "DOSBox-X reads " + safeQuoted(shown) +
                        " without quotes as a bind of scancode 0, and the words after it apart: quote the bind, "
                        "as \"key 4\"");
    } else if (!isDecimal(number)) {
      problem(line, "DOSBox-X reads the scancode " + safeQuoted(number) + " as " +
                        (scancode < kSdlScancodeCount ? std::to_string(scancode) : std::string("a number past 511")));
    }
    if (scancode >= kSdlScancodeCount) {
      problem(line, "DOSBox-X would index past its 512 scancodes with " + safeQuoted(shown) + ": the bind is left out");
      return;
    }
    MapperBind bind{static_cast<std::uint32_t>(scancode), false, false};
    for (std::size_t flag = buffer_.nextWord(at).at; buffer_[flag] != '\0'; flag = buffer_.nextWord(at).at) {
      const std::string_view f = buffer_.view(flag);
      if (encoding::equalIgnoringAsciiCase(f, "mod1") || encoding::equalIgnoringAsciiCase(f, "mod2") || encoding::equalIgnoringAsciiCase(f, "mod3") ||
          encoding::equalIgnoringAsciiCase(f, "host")) {
        bind.withModifiers = true;
      } else if (encoding::equalIgnoringAsciiCase(f, "hold")) {
        bind.hold = true;
      }
    }
    event.binds.push_back(bind);
  }

  void problem(std::size_t line, std::string message) { problems_.push_back({line, std::move(message)}); }

  std::string_view text_;
  ConfigProblems& problems_;
  LineBuffer buffer_;
  std::size_t offset_ = 0;
  std::string section_;
  bool otherSection_ = false;
  bool bindLines_ = false;
  DosboxXMapper mapper_;
};

}  // namespace

DosboxXMapper readDosboxXMapper(std::string_view text, ConfigProblems& problems) {
  return MapperReader(text, problems).read();
}

}  // namespace tarv::keymap::config
