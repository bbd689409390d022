// DOSBox-X's mapper file, read byte for byte as an SDL2 build reads it.

#include "keymap/config/dosbox_x_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace tarv::keymap::config {
namespace {

using testing::fixture;

// "name 1 2+ 3h": the events with their binds' scancodes, + for modifiers, h for hold.
std::string shown(const DosboxXMapper& mapper) {
  std::string out;
  for (const MapperEvent& e : mapper.events) {
    if (!out.empty()) out += ", ";
    out += e.name;
    for (const MapperBind& b : e.binds) {
      out += " " + std::to_string(b.scancode) + (b.withModifiers ? "+" : "") + (b.hold ? "h" : "");
    }
  }
  return out;
}

TEST(DosboxXMapper, TheExampleFilesBindAsDosboxXBindsThem) {
  ConfigProblems problems;
  const DosboxXMapper kana = readDosboxXMapper(fixture("mapper_kana_vf_host.map"), problems);
  EXPECT_EQ(shown(kana),
            "key_kana 136, key_jp_hiragana, key_vf1 68, key_vf2 69, key_f11, key_f12, host 71, key_scrolllock");
  EXPECT_TRUE(kana.replacesDefaults);
  EXPECT_EQ(kana.events[6].line, 8u);

  const DosboxXMapper sdl1 = readDosboxXMapper(fixture("mapper_sdl1_only.map"), problems);
  EXPECT_EQ(shown(sdl1), "");
  EXPECT_FALSE(sdl1.replacesDefaults) << "no line for SDL2: the defaults stay";

  const DosboxXMapper both = readDosboxXMapper(fixture("mapper_both_builds.map"), problems);
  EXPECT_EQ(shown(both), "key_stop 72 71, key_f9 66, hand_shutdown 66+");
  EXPECT_TRUE(both.replacesDefaults);
  EXPECT_TRUE(problems.empty()) << problems.front().message;
}

TEST(DosboxXMapper, BindsAreReadAsDosboxXReadsThem) {
  struct Row {
    std::string line;
    std::string events;
    std::size_t problems;
    const char* why;
  };
  const Row rows[] = {
      {"key_a \"key 30\"", "key_a 30", 0, "a quoted bind"},
      {"KEY_A \"KEY 30\" \"keyboard 31\"", "KEY_A 30 31", 0, "names as written; 'key' without case, as a prefix"},
      {"key_a \"key 30 mod1\" \"key 31 MOD3 hold\" \"key 32 host\"", "key_a 30+ 31+h 32+", 0, "the flags"},
      {"key_a \"key 30 shift\"", "key_a 30", 0, "an unknown flag is nothing"},
      {"key_a key 30", "key_a 0", 2, "unquoted: 'key' binds scancode 0 and '30' is no bind"},
      {"key_a \"key 511\"", "key_a 511", 0, "the last scancode"},
      {"key_a \"key 512\"", "key_a", 1, "past SDL2's scancodes: left out, where DOSBox-X would index past them"},
      {"key_a \"key -1\"", "key_a", 2, "negative: no decimal, and past them"},
      {"key_a \"key 99999999999999999999\"", "key_a", 1, "wraps, and past them"},
      {"key_a \"key 4a\"", "key_a 89", 1, "DOSBox-X folds any byte in: 4*10 + ('a' - '0')"},
      {"key_a \"key\"", "key_a 0", 1, "no number is 0"},
      {"key_a \"stick_0 axis 1 0\"", "key_a", 0, "a joystick's bind: no key"},
      {"key_a \"key 30", "key_a", 2, "no closing quote: neither '\"key' nor '30' is a bind"},
      {"key_a", "key_a", 0, "an event without binds is unbound"},
      {"   ", "", 0, "a blank line"},
      {"\"key a\" \"key 4\"", "key a 4", 0, "a quoted event name"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    EXPECT_EQ(shown(readDosboxXMapper("[SDL2]\n" + row.line + "\n", problems)), row.events) << row.why;
    std::size_t onTheLine = 0;
    for (const ConfigProblem& p : problems) onTheLine += p.line == 2 ? 1 : 0;
    EXPECT_EQ(onTheLine, row.problems) << row.why;
  }
}

TEST(DosboxXMapper, TheSectionsAnSdl2BuildReads) {
  struct Row {
    std::string text;
    std::string events;
    bool replacesDefaults;
    const char* why;
  };
  const Row rows[] = {
      {"key_a \"key 4\"\n[SDL1]\nkey_b \"key 5\"\n[sdl2]\nkey_c \"key 6\"\n", "key_a 4, key_c 6", true,
       "before any section and in [SDL2], without case"},
      {"[SDL1]\nkey_b \"key 5\"\n", "", false, "other sections alone: DOSBox-X keeps its defaults"},
      {"\n[SDL1]\nkey_b \"key 5\"\n", "", true, "a blank line before them counts: no key is bound"},
      {"", "", true, "an empty file replaces the defaults too"},
      {"[SDL2]\n[SDL3]\nkey_b \"key 5\"\n", "", false, "a header is no bind line: the defaults stay"},
      {"[SDL1]\f\nkey_b \"key 5\"\n", "[SDL1], key_b 5", true, "DOSBox-X trims no form feed off a line's end: no header"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    const DosboxXMapper mapper = readDosboxXMapper(row.text, problems);
    EXPECT_EQ(shown(mapper), row.events) << row.why;
    EXPECT_EQ(mapper.replacesDefaults, row.replacesDefaults) << row.why;
    EXPECT_EQ(!problems.empty(), mapper.replacesDefaults && mapper.events.empty())
        << row.why << ": a file that binds no key is a problem";
  }
}

TEST(DosboxXMapper, LeadingBlanksShiftWhereDosboxXLooksForHeaders) {
  ConfigProblems problems;
  // The first line's two blanks leave DOSBox-X's pointer two bytes in: it sees "DL1]" on the
  // second line, no header, and reads [SDL1]'s lines as SDL2 binds.
  const DosboxXMapper shifted = readDosboxXMapper("  key_a \"key 4\"\n[SDL1]\nkey_b \"key 5\"\n", problems);
  EXPECT_EQ(shown(shifted), "key_a 4, [SDL1], key_b 5");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2u);

  problems.clear();
  // A header's own blanks: DOSBox-X cuts its ']' at the header's length from the buffer's
  // start and reads section "SD", no SDL2: its lines are skipped, and the defaults stay.
  const DosboxXMapper header = readDosboxXMapper("  [SDL2]\nkey_a \"key 4\"\n", problems);
  EXPECT_EQ(shown(header), "");
  EXPECT_FALSE(header.replacesDefaults);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("'SD'"), std::string::npos) << problems[0].message;
}

TEST(DosboxXMapper, ALongLineIsReadInPieces) {
  ConfigProblems problems;
  const std::string line = "key_a" + std::string(506, ' ') + "key_b \"key 5\"\nkey_c \"key 6\"\n";
  const DosboxXMapper mapper = readDosboxXMapper(line, problems);
  EXPECT_EQ(shown(mapper), "key_a, key_b 5, key_c 6") << "the 511 bytes, then the rest as a line of its own";
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 1u);
  EXPECT_EQ(mapper.events[2].line, 2u);
}

}  // namespace
}  // namespace tarv::keymap::config
