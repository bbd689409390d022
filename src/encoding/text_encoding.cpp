#include "encoding/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tarv::encoding {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; on a byte sequence with no form in the target, calls
  // onInvalid(out) and skips one input byte, or fails when onInvalid returns false.
  template <typename OnInvalid>
  bool convert(std::string_view in, std::string& out, OnInvalid onInvalid) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut short at the end).
        if (!onInvalid(out)) return false;
        ++inPtr;
        --inLeft;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> utf8ToShiftJis(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  std::string out;
  if (!converter.ok() || !converter.convert(utf8, out, [](std::string&) { return false; })) {
    return std::nullopt;
  }
  return out;
}

std::string shiftJisToUtf8(std::string_view sjis) {
  thread_local Converter converter("UTF-8", "CP932");
  std::string out;
  if (!converter.ok()) return out;
  converter.convert(sjis, out, [](std::string& o) {
    o += "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

std::string sjis(std::string_view utf8) {
  auto converted = utf8ToShiftJis(utf8);
  if (!converted) {
    std::fprintf(stderr, "tarv: no Shift-JIS form for the built-in text \"%.*s\"\n",
                 static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}

}  // namespace tarv::encoding
