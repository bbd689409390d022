// MAME's cfg files through expat, as MAME reads them, and hostile XML.

#include "keymap/config/mame_cfg.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fixture.h"
#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {
namespace {

using testing::fixture;

constexpr std::array<std::string_view, 1> kRs = {"pc9801rs"};

MameCfg read(const std::string& text, ConfigProblems& problems, std::span<const std::string_view> systems = kRs) {
  return readMameCfg(text, systems, problems);
}

std::string wrapped(const std::string& input, const std::string& system = "pc9801rs") {
  return "<?xml version=\"1.0\"?>\n<mameconfig version=\"10\">\n<system name=\"" + system + "\">\n<input>\n" + input +
         "\n</input>\n</system>\n</mameconfig>\n";
}

TEST(MameCfg, TheFileAsMameWritesIt) {
  ConfigProblems problems;
  const MameCfg cfg = read(fixture("pc9801rs_as_mame_writes.cfg"), problems);
  EXPECT_TRUE(cfg.read) << "a UTF-8 mark, a comment, and other elements are no hindrance";
  EXPECT_FALSE(cfg.keyboardDisabled);
  ASSERT_EQ(cfg.ports.size(), 1u);
  const MamePort& p = cfg.ports[0];
  EXPECT_EQ(p.line, 7u);
  EXPECT_EQ(p.tag, ":keyb:KEY6");
  EXPECT_EQ(p.type, "KEYBOARD");
  EXPECT_EQ(p.mask, 32u);
  EXPECT_EQ(p.defvalue, 0u);
  EXPECT_EQ(p.standardSequence, "KEYCODE_RALT OR KEYCODE_F11") << "the value's own line, its blanks gone";
  EXPECT_FALSE(p.toggle.has_value());
  EXPECT_TRUE(problems.empty());
}

TEST(MameCfg, TheExampleFiles) {
  ConfigProblems problems;
  const MameCfg a = read(fixture("pc9801rs_example_a.cfg"), problems);
  ASSERT_EQ(a.ports.size(), 4u);
  EXPECT_EQ(a.ports[0].tag, ":keyb:KEYC");
  EXPECT_EQ(a.ports[0].mask, 1u);
  EXPECT_EQ(a.ports[3].standardSequence, "KEYCODE_F12");

  const std::array<std::string_view, 1> pc9821 = {"pc9821"};
  const MameCfg b = read(fixture("pc9821_example_b.cfg"), problems, pc9821);
  ASSERT_EQ(b.ports.size(), 3u);
  EXPECT_EQ(b.ports[0].standardSequence, "KEYCODE_LWIN OR KEYCODE_LSHIFT KEYCODE_Z");
  EXPECT_EQ(b.ports[2].toggle, false);
  EXPECT_FALSE(b.ports[2].standardSequence.has_value()) << "toggle alone leaves the keys";

  const std::array<std::string_view, 4> ctrlr = {"default", "pc9801rs", "pc9801", "pc9801.cpp"};
  const MameCfg c = read(fixture("ctrlr_pc98_example_c.cfg"), problems, ctrlr);
  ASSERT_EQ(c.ports.size(), 2u) << "a controller file's element for the source file";
  EXPECT_EQ(c.ports[1].standardSequence, "NONE");
  EXPECT_TRUE(problems.empty());

  EXPECT_TRUE(read(fixture("pc9801rs_example_a.cfg"), problems, pc9821).ports.empty())
      << "another system's element is not read";
}

TEST(MameCfg, OnlyAMameconfigOfVersion10IsRead) {
  struct Row {
    std::string text;
    bool read;
    const char* why;
  };
  const Row rows[] = {
      {"<mameconfig version=\"10\"/>", true, "version 10"},
      {"<mameconfig version=\"0xA\"/>", true, "MAME reads the number as any attribute: 0xA is 10"},
      {"<mameconfig version=\" 10 \"/>", true, "blanks before it skipped"},
      {"<mameconfig version=\"9\"/>", false, "another version"},
      {"<mameconfig/>", false, "no version"},
      {"<config version=\"10\"/>", false, "another root"},
      {"<mameconfig version=\"10\">", false, "no well-formed XML"},
      {"<mameconfig version=\"10\">\n", false, "no well-formed XML ending with a line end"},
      {"", false, "nothing"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    EXPECT_EQ(read(row.text, problems).read, row.read) << row.why;
    EXPECT_EQ(problems.empty(), row.read) << row.why;
    for (const ConfigProblem& p : problems) EXPECT_LE(p.line, lineCount(row.text)) << row.why << ": a line of the file";
  }
}

TEST(MameCfg, PortsAreReadAsMameReadsThem) {
  ConfigProblems problems;
  const MameCfg cfg = read(wrapped(
                               "<port tag=\":keyb:KEY1\" type=\"KEYBOARD\" mask=\"0x08\">\n"
                               "  <newseq type=\"standard\">KEYCODE_A</newseq>\n"
                               "  <newseq type=\"standard\">KEYCODE_D</newseq>\n"
                               "  <newseq type=\"standard\">  </newseq>\n"
                               "  <newseq type=\"increment\">KEYCODE_B</newseq>\n"
                               "  <newseq>KEYCODE_C</newseq>\n"
                               "</port>\n"
                               "<port tag=\":keyb:KEY2\" type=\"KEYBOARD\" mask=\"two\" defvalue=\"$10\" toggle=\"YES\"/>\n"
                               "<port tag=\":keyb:KEY4\" type=\"KEYBOARD\" mask=\"#16\" defvalue=\"  7z\"/>\n"
                               "<keyboard tag=\":keyb\" enabled=\"0\"/>\n"
                               "</input><input><port tag=\":keyb:KEY3\" type=\"KEYBOARD\" mask=\"1\"/>"),
                           problems);
  ASSERT_EQ(cfg.ports.size(), 3u) << "the second <input> is not read";
  EXPECT_EQ(cfg.ports[0].mask, 8u);
  EXPECT_EQ(cfg.ports[0].defvalue, 0u) << "missing: 0";
  EXPECT_EQ(cfg.ports[0].standardSequence, "KEYCODE_D") << "the last standard sequence with text; no other type";
  EXPECT_EQ(cfg.ports[1].mask, 0u) << "no number: MAME ignores the port";
  EXPECT_EQ(cfg.ports[1].defvalue, 16u);
  EXPECT_FALSE(cfg.ports[1].toggle.has_value()) << "only yes and no, as written";
  EXPECT_EQ(cfg.ports[2].mask, 16u) << "#: decimal";
  EXPECT_EQ(cfg.ports[2].defvalue, 7u) << "blanks before, and what follows the number, do not count";
  EXPECT_TRUE(cfg.keyboardDisabled);
  EXPECT_TRUE(problems.empty());

  EXPECT_FALSE(read(wrapped("<keyboard tag=\":keyb\" enabled=\"0\"/><keyboard tag=\":keyb\" enabled=\"1\"/>"),
                    problems)
                   .keyboardDisabled)
      << "the later one";
  EXPECT_FALSE(read(wrapped("<keyboard tag=\":other\" enabled=\"0\"/>"), problems).keyboardDisabled);
  EXPECT_FALSE(read(wrapped("<keyboard tag=\":keyb\" enabled=\"off\"/>"), problems).keyboardDisabled);
}

TEST(MameCfg, HostileXmlIsAProblemNeverAHangOrAnExpansion) {
  // A billion laughs: entities of entities, 10^9 bytes once expanded.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE mameconfig [\n<!ENTITY a0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&a" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<mameconfig version=\"10\"><system name=\"pc9801rs\"><input><port tag=\"t\" type=\"KEYBOARD\" "
            "mask=\"1\"><newseq type=\"standard\">&a9;</newseq></port></input></system></mameconfig>\n";
  ConfigProblems problems;
  const MameCfg bomb = read(laughs, problems);
  EXPECT_FALSE(bomb.read);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_GT(problems[0].line, 0u);

  problems.clear();
  const MameCfg external = read(
      "<!DOCTYPE mameconfig [<!ENTITY x SYSTEM \"/etc/hostname\">]>\n" +
          wrapped("<port tag=\"t\" type=\"KEYBOARD\" mask=\"1\"><newseq type=\"standard\">&x;</newseq></port>"),
      problems);
  for (const MamePort& p : external.ports) EXPECT_FALSE(p.standardSequence.has_value()) << "no file is read";

  problems.clear();
  std::string nested = "<mameconfig version=\"10\">";
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  const MameCfg deepCfg = read(nested, problems);
  EXPECT_FALSE(deepCfg.read) << "never closed";
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace tarv::keymap::config
