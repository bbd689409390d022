// tarv's own settings file.

#include "keymap/config/tarv_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv::keymap::config {
namespace {

TEST(TarvSettings, LinesAreNamesAndValues) {
  struct Row {
    std::string text;
    std::optional<std::string> emulator;
    std::optional<std::string> mameSystem;
    std::size_t problems;
    const char* why;
  };
  const Row rows[] = {
      {"emulator = np2kai\n", "np2kai", std::nullopt, 0, "a setting"},
      {"  EMULATOR\t=\tdosbox-x  \r\n", "dosbox-x", std::nullopt, 0, "blanks and case do not count"},
      {"mame system = pc9801rs", std::nullopt, "pc9801rs", 0, "a name of two words"},
      {"Mame  System=pc9821", std::nullopt, "pc9821", 0, "its blanks in between are one"},
      {"# emulator = mame\n\n   \n", std::nullopt, std::nullopt, 0, "a comment and blank lines"},
      {"emulator = mame\nemulator = np2kai\n", "np2kai", std::nullopt, 0, "a later line wins"},
      {"emulator = a = b\n", "a = b", std::nullopt, 0, "the value is all after the first '='"},
      {"emulator\n", std::nullopt, std::nullopt, 1, "no '='"},
      {"emulator =\n", std::nullopt, std::nullopt, 1, "no value"},
      {"colour = red\nemulator = mame\n", "mame", std::nullopt, 1, "a name tarv does not know"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    const TarvSettings s = readTarvSettings(row.text, problems);
    EXPECT_EQ(s.emulator, row.emulator) << row.why;
    EXPECT_EQ(s.mameSystem, row.mameSystem) << row.why;
    EXPECT_EQ(problems.size(), row.problems) << row.why;
  }
}

TEST(TarvSettings, AProblemNamesItsLine) {
  ConfigProblems problems;
  readTarvSettings("emulator = mame\r\n\r\nfoo\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3u);
}

}  // namespace
}  // namespace tarv::keymap::config
