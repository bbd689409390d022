// The text converters need files only while they are set up (iconv loads its modules): set
// up first, they work under any limit on open files; where no descriptor is left for the
// set-up, they say why instead of taking a built-in text for one without a Shift-JIS form.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "encoding/text_encoding.h"

namespace tarv::encoding {
namespace {

// No descriptor to spare: only standard input, output and error stay open. The
// undefined-behaviour sanitizer's check of a virtual call needs two of its own the first
// time it meets a class, so it meets the exception's class before.
bool leaveNoDescriptor() {
  const std::runtime_error met("");
  (void)met.what();
  for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  limit.rlim_cur = 3;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool allowDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  limit.rlim_cur = limit.rlim_max;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Each run in a fresh process, where no converter has been set up yet.
TEST(ConverterSetupDeathTest, WithoutDescriptorsTheSetUpSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!leaveNoDescriptor()) ::_exit(10);
        if (prepareTextEncoding().find("could not be set up") == std::string::npos) ::_exit(1);
        try {
          sjis("あ");
          ::_exit(2);
        } catch (const std::runtime_error& e) {
          if (std::string(e.what()).find("Shift-JIS text converter") == std::string::npos) ::_exit(3);
        }
        if (!shiftJisToUtf8("\x82\xA0").empty() || utf8ToShiftJis("A")) ::_exit(4);
        // The C library reads its list of modules once: what failed stays failed, and says so.
        if (!allowDescriptors() || prepareTextEncoding().empty()) ::_exit(5);
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ConverterSetupDeathTest, SetUpFirstTheyNeedNoDescriptorLater) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!prepareTextEncoding().empty()) ::_exit(1);
        if (!leaveNoDescriptor()) ::_exit(10);
        if (sjis("何かキーを押してください") != "\x89\xBD\x82\xA9\x83\x4C\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82\xC4"
                                                  "\x82\xAD\x82\xBE\x82\xB3\x82\xA2") {
          ::_exit(2);
        }
        ::_exit(shiftJisToUtf8("\x82\xA0") == "あ" ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarv::encoding
