// NP2kai's cfg and rc files, read as NP2kai's INI reader reads them.

#include "keymap/config/np2kai_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace tarv::keymap::config {
namespace {

using testing::fixture;

constexpr std::string_view kSdl = "NekoProject21kai";

Np2kaiIni read(const std::string& text, ConfigProblems& problems, std::string_view section = kSdl) {
  return readNp2kaiIni(text, section, problems);
}

TEST(Np2kaiIni, TheExampleFilesReadAsNp2kaiTakesThem) {
  ConfigProblems problems;
  const Np2kaiIni sdl = read(fixture("np21kai.cfg"), problems);
  EXPECT_EQ(sdl.keyboard101, false);
  EXPECT_EQ(sdl.xrollkey, false);
  EXPECT_FALSE(sdl.biospath.has_value());

  const Np2kaiIni i286 = read(fixture("np2kai.cfg"), problems, "NekoProjectIIkai");
  EXPECT_EQ(i286.keyboard101, true) << "keyboard = US";
  EXPECT_EQ(i286.xrollkey, true);
  EXPECT_EQ(i286.biospath, "/home/user/pc98/bios/");

  const Np2kaiIni gtk = read(fixture("xnp2kairc"), problems, "NekoProjectIIkai");
  EXPECT_EQ(gtk.keyboard101, true);
  EXPECT_EQ(gtk.f12Copy, 1u);
  EXPECT_EQ(gtk.f11Key, 2u);
  EXPECT_TRUE(problems.empty()) << problems.front().message;

  const Np2kaiIni wrongSection = read(fixture("np21kai.cfg"), problems, "NekoProjectIIkai");
  EXPECT_FALSE(wrongSection.keyboard101.has_value()) << "the IA32 build's section is not the i286 build's";
}

TEST(Np2kaiIni, KeyboardValuesAsNp2kaiNamesItsTables) {
  struct Row {
    const char* value;
    std::optional<bool> keyboard101;
    const char* why;
  };
  const Row rows[] = {
      {"106", false, "the 106 table"},       {"jis", false, "a name of it, without case"},
      {"AT", false, "PC/AT is 106 too"},     {"DOS/V", false, "letters and digits that begin DOS"},
      {"d.o.s", false, "only letters and digits count"},
      {"101", true, "the 101 table"},        {"us", true, "a name of it, without case"},
      {"ASCII", true, "another"},            {"key-101", true, "letters and digits that begin KEY101"},
      {"\"US\"", true, "one pair of quotes goes"},
      {"JP106", std::nullopt, "no name NP2kai knows"}, {"MacJIS", std::nullopt, "a macOS build's only"},
      {"", std::nullopt, "no value"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    const Np2kaiIni ini = read("[NekoProject21kai]\nkeyboard = " + std::string(row.value) + "\n", problems);
    EXPECT_EQ(ini.keyboard101, row.keyboard101) << row.value << ": " << row.why;
    EXPECT_EQ(problems.size(), row.keyboard101 ? 0u : 1u) << row.value;
  }
}

TEST(Np2kaiIni, AKeyboardValueNp2kaiDoesNotKnowLeavesTheEarlierOne) {
  ConfigProblems problems;
  const Np2kaiIni ini = read("[NekoProject21kai]\nkeyboard = 101\nkeyboard = PC98\n", problems);
  EXPECT_EQ(ini.keyboard101, true);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3u);
  EXPECT_NE(problems[0].message.find("'PC98'"), std::string::npos) << problems[0].message;
}

TEST(Np2kaiIni, XrollkeyIsTrueOnlyForTrue) {
  struct Row {
    const char* line;
    bool xrollkey;
    bool problem;
  };
  const Row rows[] = {
      {"xrollkey = TRUE", true, false},      {"xrollkey=true", true, false},
      {"xrollkey = \" true \"", true, false}, {"xrollkey = false", false, false},
      {"xrollkey = 1", false, true},         {"xrollkey = on", false, true},
      {"xrollkey = true\t", false, true},    // NP2kai trims spaces, not tabs
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    const Np2kaiIni ini = read(std::string("[NekoProject21kai]\n") + row.line + "\n", problems);
    EXPECT_EQ(ini.xrollkey, row.xrollkey) << row.line;
    EXPECT_EQ(!problems.empty(), row.problem) << row.line;
  }
}

TEST(Np2kaiIni, OnlyTheSectionsLinesCountAsNp2kaiFindsThem) {
  ConfigProblems problems;
  const Np2kaiIni ini = read(
      "keyboard = 101\n"                  // before any section
      "[Other]\nxrollkey = false\n"
      "[ nekoproject21KAI ]\n"            // its name without case or the spaces around it
      "biospath = /bios\n"
      "xrollkey\t= false\n"               // a tab makes the name another
      "\txrollkey = false\n"              // and so does one before it
      "  KEYBOARD   =   JIS  \n"
      "; xrollkey = false\n"              // no comments: a name of its own
      "[Again]\n[NekoProject21kai]\nF12_COPY = 7\n",
      problems);
  EXPECT_EQ(ini.keyboard101, false);
  EXPECT_FALSE(ini.xrollkey.has_value());
  EXPECT_EQ(ini.biospath, "/bios");
  EXPECT_EQ(ini.f12Copy, 7u) << "a section that comes again counts again";
  EXPECT_TRUE(problems.empty());
}

TEST(Np2kaiIni, NumbersAreReadAsNp2kaiReadsThemIntoAByte) {
  struct Row {
    const char* value;
    unsigned byte;
    bool problem;
  };
  const Row rows[] = {{"5", 5, false}, {"+5", 5, false}, {"007", 7, false}, {"255", 255, false},
                      {"300", 44, true}, {"-1", 255, true}, {"copy", 0, true}, {"2x", 2, true}, {"", 0, true}};
  for (const Row& row : rows) {
    ConfigProblems problems;
    const Np2kaiIni ini = read(std::string("[NekoProjectIIkai]\nF12_COPY = ") + row.value + "\n", problems,
                               "NekoProjectIIkai");
    EXPECT_EQ(ini.f12Copy, row.byte) << row.value;
    EXPECT_EQ(!problems.empty(), row.problem) << row.value;
  }
}

TEST(Np2kaiIni, TheFileIsReadAsNp2kaisTextReaderReadsIt) {
  ConfigProblems problems;
  EXPECT_EQ(read("\xEF\xBB\xBF[NekoProject21kai]\r\nkeyboard=101\rxrollkey=false", problems).keyboard101, true)
      << "a UTF-8 mark skipped; CR LF, CR and a last line without an end";
  EXPECT_TRUE(problems.empty());

  const Np2kaiIni utf16 = read(std::string("\xFF\xFE[\0N\0", 6), problems);
  EXPECT_FALSE(utf16.keyboard101.has_value());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 0u) << "the file as a whole";

  problems.clear();
  const Np2kaiIni cut = read("[NekoProject21kai]\nkeyboard =" + std::string(520, ' ') + "101\n", problems);
  EXPECT_FALSE(cut.keyboard101.has_value()) << "the value lies past the 511 bytes NP2kai keeps";
  EXPECT_EQ(problems.size(), 2u) << "the cut, and the value it leaves";
}

}  // namespace
}  // namespace tarv::keymap::config
