#include "encoding/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tarv::encoding {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : to_(to), from_(from) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Sets the converter up, unless it is already: 0, or the errno value of the failure.
  // iconv loads its modules from files, so a set-up can fail for want of a file
  // descriptor; and the C library reads its list of modules once, so it then fails for the
  // rest of the process. Once set up, a converter needs nothing more of the system.
  int open() {
    if (ok()) return 0;
    errno = 0;
    cd_ = iconv_open(to_, from_);
    return ok() ? 0 : (errno != 0 ? errno : EINVAL);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; on a byte sequence with no form in the target, calls
  // onInvalid(out) and skips one input byte, or fails when onInvalid returns false.
  template <typename OnInvalid>
  bool convert(std::string_view in, std::string& out, OnInvalid onInvalid) {
    // Both encodings keep no state between characters, so a conversion that went through
    // leaves the converter as new; only one that stopped at a bad sequence is reset
    // before the next, which costs as much as a short conversion itself.
    if (!clean_) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    clean_ = false;
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    bool wentThrough = true;
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut short at the end).
        wentThrough = false;
        if (!onInvalid(out)) return false;
        ++inPtr;
        --inLeft;
      }
    }
    clean_ = wentThrough;
    return true;
  }

 private:
  const char* to_;
  const char* from_;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  bool clean_ = true;  // the last conversion went through: no reset is needed
};

// One pair for the process, set up once: the tool has one thread.
Converter& toShiftJis() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& fromShiftJis() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}

std::string unavailable(int systemError) {
  std::string reason = "the Shift-JIS text converter (iconv, CP932) could not be set up: ";
  reason += ::strerrordesc_np(systemError) != nullptr ? ::strerrordesc_np(systemError) : "unknown error";
  // iconv answers "not supported" also when it could not open its module's files.
  if (systemError == EINVAL || systemError == EMFILE || systemError == ENFILE) {
    reason += " (too low a limit on open files, ulimit -n?)";
  }
  return reason;
}

}  // namespace

std::string prepareTextEncoding() {
  if (const int e = toShiftJis().open()) return unavailable(e);
  if (const int e = fromShiftJis().open()) return unavailable(e);
  return {};
}

std::optional<std::string> utf8ToShiftJis(std::string_view utf8) {
  Converter& converter = toShiftJis();
  std::string out;
  if (converter.open() != 0 || !converter.convert(utf8, out, [](std::string&) { return false; })) {
    return std::nullopt;
  }
  return out;
}

std::string shiftJisToUtf8(std::string_view sjis) {
  Converter& converter = fromShiftJis();
  std::string out;
  if (converter.open() != 0) return out;
  converter.convert(sjis, out, [](std::string& o) {
    o += "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

std::string sjis(std::string_view utf8) {
  if (const int e = toShiftJis().open()) throw std::runtime_error(unavailable(e));
  auto converted = utf8ToShiftJis(utf8);
  if (!converted) {
    std::fprintf(stderr, "tarv: no Shift-JIS form for the built-in text \"%.*s\"\n",
                 static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}

}  // namespace tarv::encoding
