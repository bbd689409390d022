#include "os/posix/locale_codeset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

#include "encoding/ascii_case.h"

namespace tarv::os::posix {

namespace {

constexpr const char* kPlainCodeset = "ANSI_X3.4-1968";

constexpr bool isCodesetCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// "ja_JP.SJIS@euro" gives "SJIS"; a name without a '.' names no codeset.
std::string codesetInName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return kPlainCodeset;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string kept;
  for (char c : codeset) kept += isCodesetCharacter(c) ? c : '?';
  return kept.empty() ? std::string(kPlainCodeset) : kept;
}

// "UTF-8", "utf8", "Utf-8": the codeset of almost every locale in use.
bool namesUtf8(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset) {
    if (c == '-' || c == '_') continue;
    folded += encoding::asciiUpper(c);
  }
  return folded == "UTF8";
}

}  // namespace

const char* characterLocaleVariable() {
  for (const char* name : {"LC_ALL", "LC_CTYPE"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return name;
  }
  return "LANG";
}

std::string localeCodeset() {
  // A name that says UTF-8 is taken at its word, installed or not: its files would say the
  // same, and finding and reading them (the archive, the list of aliases, the locale's own
  // file) is a good part of the tool's start.
  if (const char* name = std::getenv(characterLocaleVariable()); name != nullptr && *name != '\0') {
    if (namesUtf8(codesetInName(name))) return "UTF-8";
  }
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) {
    const char* name = std::getenv(characterLocaleVariable());
    return codesetInName(name != nullptr ? name : "C");
  }
  std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  return codeset;
}

}  // namespace tarv::os::posix
