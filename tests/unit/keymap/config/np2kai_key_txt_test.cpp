// NP2kai's key.txt, read as NP2kai reads it, its traps among the rows.

#include "keymap/config/np2kai_key_txt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace tarv::keymap::config {
namespace {

using testing::fixture;
using Codes = std::vector<std::uint8_t>;

TEST(Np2kaiKeyTxt, KeyNamesAreNp2kaisWithoutCase) {
  struct Row {
    const char* name;
    std::optional<std::uint8_t> code;
  };
  const Row rows[] = {
      {"ESC", 0x00},   {"esc", 0x00},   {"0", 0x0A},       {"\\", 0x0D},   {"ret", 0x1C},  {"ENTER", 0x1C},
      {"@", 0x1A},     {"_", 0x33},     {"HMCR", 0x3E},    {"End", 0x3F},  {"[=]", 0x4D},  {"[equ]", 0x4D},
      {"[,]", 0x4F},   {"vf5", 0x56},   {"F10", 0x6B},     {"alt", 0x73},  {"APP", 0x79},  {"RSHIFT", 0x7D},
      {"SPACE", std::nullopt}, {"F11", std::nullopt}, {"PGUP", std::nullopt}, {"userkey1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(np2kaiKeyNamed(row.name), row.code) << row.name;
}

struct Remap {
  std::uint16_t slot;
  Codes codes;
};

std::vector<Remap> remaps(const std::string& text, ConfigProblems& problems) {
  std::vector<Remap> out;
  for (const KeyTxtLine& l : readKeyTxt(text, problems)) out.push_back({l.slot, l.codes});
  return out;
}

bool operator==(const Remap& a, const Remap& b) { return a.slot == b.slot && a.codes == b.codes; }

TEST(Np2kaiKeyTxt, TheExampleFilesRemapTheirSlots) {
  ConfigProblems problems;
  EXPECT_EQ(remaps(fixture("key_vf_on_windows_keys.txt"), problems),
            (std::vector<Remap>{{0x77, {0x52}}, {0x78, {0x53}}, {0x79, {0x54}}, {0x33, {0x72}}}));
  EXPECT_EQ(remaps(fixture("key_copy_stop_vf1.txt"), problems),
            (std::vector<Remap>{{0x6B, {0x52}}, {0x73, {0x61}}, {0x3F, {0x60}}}));
  EXPECT_EQ(remaps(fixture("key_userkey1.txt"), problems),
            (std::vector<Remap>{{kNp2kaiUserKey1, {0x74, 0x73, 0x39}}, {0x4D, {0x4F}}}));
  EXPECT_TRUE(problems.empty()) << problems.front().message;
}

TEST(Np2kaiKeyTxt, EachLineIsPartedAsNp2kaiPartsIt) {
  struct Row {
    std::string line;
    std::vector<Remap> remaps;
    std::size_t problems;
    const char* why;
  };
  const Row rows[] = {
      {"ESC\tF1", {{0x00, {0x62}}}, 0, "a TAB parts"},
      {"ESC = F1", {{0x00, {0x62}}}, 0, "else the first '='"},
      {"ESC=F1", {{0x00, {0x62}}}, 0, "with no blanks"},
      {"  \t esc = f1", {{0x00, {0x62}}}, 0, "blanks first, and case, do not count"},
      {"ESC\t= F1", {{0x00, {0x62}}}, 1, "the TAB parts; '=' is a name it skips"},
      {"ESC\t=\tF1", {{0x00, {}}}, 2, "the TAB parts; '=<TAB>F1' is one word: ESC is disabled"},
      {"ESC =", {{0x00, {}}}, 1, "nothing after '=': ESC is disabled"},
      {"ESC = PGUP", {{0x00, {}}}, 2, "a typo disables the key"},
      {"[=] = F1", {{0x1B, {0x28, 0x62}}}, 2, "the '=' in [=] parts: '[' sends ] and f.1, '=' skipped"},
      {"[=]\tF1", {{0x4D, {0x62}}}, 0, "with a TAB, [=] is KP ="},
      {"[EQU] = F1", {{0x4D, {0x62}}}, 0, "[EQU] names KP = safely"},
      {"ESC = F1 ; note", {{0x00, {0x62, 0x26}}}, 1, "no comments: ';' is a key, 'note' no name"},
      {"ESC = F1\t; x", {{0x00, {0x26, 0x2A}}}, 1, "the TAB parts first: ESC sends ; and X"},
      {"; comment = x", {{0x26, {0x2A}}}, 1, "a ';' comment remaps the ';' key"},
      {"# ESC = F1", {}, 0, "a word that names no slot: a comment"},
      {"ESC F1", {}, 0, "neither TAB nor '=': no remap"},
      {"FOO = F1", {}, 1, "no such slot"},
      {"SPACE = F1", {}, 1, "SPC is the space bar's name"},
      {"userkey1 = userkey2", {{kNp2kaiUserKey1, {}}}, 2, "userkeys are slots, not keys"},
      {"A = B C D E", {{0x1D, {0x2D, 0x2B, 0x1F}}}, 1, "a slot keeps 3 keys"},
      {"A = F1\nA = F2", {{0x1D, {0x62}}, {0x1D, {0x63}}}, 0, "both lines, in order: the later wins"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    EXPECT_EQ(remaps(row.line, problems), row.remaps) << row.line << ": " << row.why;
    EXPECT_EQ(problems.size(), row.problems) << row.line << ": " << row.why;
  }
}

TEST(Np2kaiKeyTxt, AUserkeyKeepsFifteenKeysAndNoMore) {
  std::string line = "userkey2 =";
  for (int i = 0; i < 17; ++i) line += " F" + std::to_string(1 + i % 10);
  ConfigProblems problems;
  const std::vector<KeyTxtLine> lines = readKeyTxt(line, problems);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].slot, kNp2kaiUserKey2);
  EXPECT_EQ(lines[0].codes.size(), 15u) << "NP2kai would write a 16th past its table";
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("16th"), std::string::npos) << problems[0].message;
}

TEST(Np2kaiKeyTxt, LinesAreNumberedAndReadAsNp2kaisTextReaderReadsThem) {
  ConfigProblems problems;
  const std::vector<KeyTxtLine> lines =
      readKeyTxt("\xEF\xBB\xBF# remaps\r\nESC = F1\rTAB =" + std::string(260, ' ') + "F2\nBS = F3", problems);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].line, 2u);
  EXPECT_EQ(lines[1].line, 3u);
  EXPECT_TRUE(lines[1].codes.empty()) << "F2 lies past the 255 bytes NP2kai keeps";
  EXPECT_EQ(lines[2].line, 4u);
  EXPECT_EQ(lines[2].codes, Codes{0x64});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].line, 3u);

  problems.clear();
  EXPECT_TRUE(readKeyTxt(std::string("\xFE\xFF\0E\0S\0C", 8), problems).empty());
  EXPECT_EQ(problems.size(), 1u) << "NP2kai reads no UTF-16 file";
}

}  // namespace
}  // namespace tarv::keymap::config
