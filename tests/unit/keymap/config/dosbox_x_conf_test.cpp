// DOSBox-X's config files, read as DOSBox-X reads them.

#include "keymap/config/dosbox_x_conf.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace tarv::keymap::config {
namespace {

using testing::fixture;
using Layout = DosboxXConf::Layout;

TEST(DosboxXConf, TheExampleFileReadsItsLiveLinesOnly) {
  ConfigProblems problems;
  const DosboxXConf conf = readDosboxXConf(fixture("dosbox-x.conf"), problems);
  EXPECT_EQ(conf.layout, Layout::Jis) << "the #DOSBOX-X: line comes after 'auto'";
  EXPECT_EQ(conf.mapperFile, "mapper-pc98.map");
  EXPECT_EQ(conf.mapperFileSdl2, "sdl2 keys.map") << "#DOSBOX-X-ADV: is live, its quotes go";
  EXPECT_TRUE(problems.empty());
}

TEST(DosboxXConf, TheLayoutValuesAreDosboxXs) {
  struct Row {
    const char* value;
    Layout layout;
    bool problem;
  };
  const Row rows[] = {
      {"true", Layout::Ibm, false},  {"1", Layout::Ibm, false},    {"TRUE", Layout::Ibm, false},
      {"'true'", Layout::Ibm, false}, {"\" 1 \"", Layout::Ibm, false}, {"false", Layout::Jis, false},
      {"0", Layout::Jis, false},     {"auto", Layout::Auto, false}, {"", Layout::Auto, false},
      {"yes", Layout::Auto, true},   {"ibm", Layout::Auto, true},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    const DosboxXConf conf =
        readDosboxXConf(std::string("[pc98]\npc-98 force ibm keyboard layout = ") + row.value + "\n", problems);
    EXPECT_EQ(conf.layout, row.layout) << row.value;
    EXPECT_EQ(!problems.empty(), row.problem) << row.value;
  }
}

TEST(DosboxXConf, SectionsCommentsAndNamesAreTakenAsDosboxXTakesThem) {
  struct Row {
    std::string text;
    std::optional<Layout> layout;
    const char* why;
  };
  const std::string set = "pc-98 force ibm keyboard layout = true\n";
  const Row rows[] = {
      {set, std::nullopt, "before any section"},
      {"[dosbox]\n" + set, std::nullopt, "another section"},
      {"[PC98]\n" + set, Layout::Ibm, "the section without case"},
      {"[pc98] settings\n" + set, Layout::Ibm, "a header ends at its ']'"},
      {"[ pc98 ]\n" + set, std::nullopt, "the name as it stands: DOSBox-X has no section ' pc98 '"},
      {"[pc98]\n[sdl\n" + set, Layout::Ibm, "a header without ']' changes nothing"},
      {"[pc98]\n# " + set, std::nullopt, "a comment"},
      {"[pc98]\n#DOSBOX-X:" + set, Layout::Ibm, "a live line"},
      {"[pc98]\n#DOSBOX-X-ADV:" + set, Layout::Ibm, "a live line of the advanced settings"},
      {"[pc98]\n  #DOSBOX-X:" + set, std::nullopt, "the mark counts only at the line's very start"},
      {"[pc98]\n#dosbox-x:" + set, std::nullopt, "and only as written"},
      {"[pc98]\r\n\tPC-98 Force IBM Keyboard Layout\t=\tTRUE\r\n", Layout::Ibm, "names without case, blanks trimmed"},
      {"[pc98]\npc-98 force ibm keyboard layout = true\npc-98 force ibm keyboard layout = 0\n", Layout::Jis,
       "a later line wins"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    EXPECT_EQ(readDosboxXConf(row.text, problems).layout, row.layout) << row.why;
  }
}

// Which of several files wins is the emulators' (emulators/dosbox_x_files.cpp).
TEST(DosboxXConf, MapperFilesAreTheSdlSections) {
  ConfigProblems problems;
  const DosboxXConf first = readDosboxXConf("[sdl]\nmapperfile = ~/keys.map\n[pc98]\nmapperfile = no.map\n", problems);
  EXPECT_EQ(first.mapperFile, "~/keys.map");
  EXPECT_FALSE(first.mapperFileSdl2.has_value());
  const DosboxXConf second = readDosboxXConf("[SDL]\nMAPPERFILE_SDL2 =\n[pc98]\npc-98 force ibm keyboard layout=1\n", problems);
  EXPECT_EQ(second.mapperFileSdl2, "") << "set, and empty";
  EXPECT_FALSE(second.mapperFile.has_value());
  EXPECT_EQ(second.layout, Layout::Ibm);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace tarv::keymap::config
