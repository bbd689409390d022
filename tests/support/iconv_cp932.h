#pragma once
// The C library's own CP932 converter, for holding the tool's conversions to it: the same
// rules for what cannot be converted (Shift-JIS: U+FFFD and on at the next byte; UTF-8: no
// text at all), so a test compares the two texts whole.

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarv::testing {

class IconvCp932 {
 public:
  IconvCp932() : fromShiftJis_(iconv_open("UTF-8", "CP932")), toShiftJis_(iconv_open("CP932", "UTF-8")) {
    if (fromShiftJis_ == kNone || toShiftJis_ == kNone) throw std::runtime_error("iconv has no CP932 converter");
  }
  ~IconvCp932() {
    iconv_close(fromShiftJis_);
    iconv_close(toShiftJis_);
  }
  IconvCp932(const IconvCp932&) = delete;
  IconvCp932& operator=(const IconvCp932&) = delete;

  std::string toUtf8(std::string_view sjis) {
    std::string out;
    convert(fromShiftJis_, sjis, out, true);
    return out;
  }

  std::optional<std::string> toShiftJis(std::string_view utf8) {
    std::string out;
    if (!convert(toShiftJis_, utf8, out, false)) return std::nullopt;
    return out;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  static bool convert(iconv_t cd, std::string_view in, std::string& out, bool replaceInvalid) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
      char buffer[64];
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (!replaceInvalid) return false;
      out += "\xEF\xBF\xBD";
      ++inPtr;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

  iconv_t fromShiftJis_;
  iconv_t toShiftJis_;
};

}  // namespace tarv::testing
