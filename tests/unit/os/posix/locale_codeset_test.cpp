// The locale's codeset, which the screens are written in, from the environment's variables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os/posix/locale_codeset.h"

namespace tarv::os::posix {
namespace {

// Sets the three locale variables as each case says and compares what localeCodeset makes of them.
// The cases cover which variable decides, and how a codeset is found when the named locale is not
// installed.
struct Variables {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
};

// A null pointer removes the variable, while an empty string leaves it set but empty; the cases
// need both.
void setOrClear(const char* name, const char* value) {
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
}

TEST(LocaleCodeset, FromTheVariableThatDecides) {
  struct Case {
    Variables variables;
    std::string codeset;
    const char* why;
  };
  const Case cases[] = {
      {{"C.UTF-8", nullptr, nullptr}, "UTF-8", "an installed UTF-8 locale"},
      {{"xx_XX.utf8", nullptr, nullptr}, "UTF-8", "a UTF-8 name needs no installed locale"},
      {{nullptr, nullptr, "xx_XX.Utf-8@euro"}, "UTF-8", "LANG alone; the modifier is no part of the codeset"},
      {{"C", nullptr, "C.UTF-8"}, "ANSI_X3.4-1968", "LC_ALL decides over LANG, also against UTF-8"},
      {{"", "C", "C.UTF-8"}, "ANSI_X3.4-1968", "an empty LC_ALL is not set: LC_CTYPE decides"},
      {{nullptr, "xx_XX.ISO-8859-15", "C.UTF-8"}, "ISO-8859-15", "a locale not installed: its name's codeset"},
      {{nullptr, nullptr, "POSIX"}, "ANSI_X3.4-1968", "POSIX is the C locale"},
      {{nullptr, nullptr, nullptr}, "ANSI_X3.4-1968", "nothing set: the C locale"},
  };
  // All three are set or cleared each time, so neither the caller's environment nor the case
  // before has a say in the result.
  for (const Case& c : cases) {
    setOrClear("LC_ALL", c.variables.lcAll);
    setOrClear("LC_CTYPE", c.variables.lcCtype);
    setOrClear("LANG", c.variables.lang);
    EXPECT_EQ(localeCodeset(), c.codeset) << c.why;
  }
}

}  // namespace
}  // namespace tarv::os::posix
