// Paths and names inside an image: what DOS takes as a path, and 8.3 names compared as
// DOS compares them, Shift-JIS characters whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diskimage/dos_path.h"
#include "diskimage/short_name.h"
#include "image_test_kit.h"

namespace tarv::diskimage {
namespace {

using namespace std::string_literals;

// Keeps the padding blanks, so expected names must be written out to the full eleven bytes.
std::string packedText(const PackedName& name) { return std::string(name.begin(), name.end()); }

// The text has to be read by characters and not by bytes. In Shift-JIS the second byte of a
// character can be 5C or a lower-case letter, and a bytewise parser would split the name there or
// change the character by raising its case.
TEST(DosPath, SplitsAPathIntoItsNamesAndVolume) {
  struct Case {
    std::string text;
    // The prefix without its colon, or empty where the path has none. It is not held to 8.3, so a
    // partition's name may contain blanks and dots.
    std::string volume;
    // Eight bytes of name and three of extension, padded with blanks and without the dot: "game"
    // becomes GAME and seven blanks. A first byte E5 is stored as 05 because E5 there marks a
    // deleted entry.
    std::vector<std::string> names;  // as entries hold them
    const char* why;
  } const cases[] = {
      {"GAME\\PLV_KEY.DAT", "", {"GAME       ", "PLV_KEY DAT"}, "backslashes"},
      {"game/plv_key.dat", "", {"GAME       ", "PLV_KEY DAT"}, "slashes, lower case"},
      {"\\PLV_KEY.DAT", "", {"PLV_KEY DAT"}, "from the root, a separator first"},
      {"2:GAME\\PLV_KEY.DAT", "2", {"GAME       ", "PLV_KEY DAT"}, "a partition by number"},
      {"MS-DOS 6.20:\\A", "MS-DOS 6.20", {"A          "}, "a partition by name"},
      {"\x83\x5C\x83\x74\x83\x67\\KEY", "", {"\x83\x5C\x83\x74\x83\x67     ", "KEY        "},
       "a Shift-JIS name whose second byte is 5C, a backslash"},
      {"\x83\x61\\K", "", {"\x83\x61         ", "K          "}, "a second byte that is a lower-case letter stays"},
      {"\xE5\x82\xA0.TXT", "", {"\x05\x82\xA0     TXT"}, "a first byte E5 is kept as 05"},
      {"ABCDEFGH.XYZ", "", {"ABCDEFGHXYZ"}, "a full 8.3 name"},
      {"\xB1\xB2.DAT", "", {"\xB1\xB2      DAT"}, "half-width katakana"},
  };
  for (const Case& k : cases) {
    DosPath path;
    ASSERT_FALSE(parseDosPath(k.text, path)) << k.why;
    EXPECT_EQ(path.volume, k.volume) << k.why;
    std::vector<std::string> names;
    for (const PackedName& n : path.names) names.push_back(packedText(n));
    EXPECT_EQ(names, k.names) << k.why;
  }
}

// One error number covers these refusals, so the message is what tells them apart. The path of 300
// letters is no 8.3 name either; its expected message shows that the length is checked first.
TEST(DosPath, RefusesWhatIsNoPath) {
  struct Case {
    std::string text;
    std::string said;
    const char* why;
  } const cases[] = {
      {"", "names no file", "nothing"},
      {"\\", "names no file", "only the root"},
      {"GAME\\", "ends in a separator", "a directory's path"},
      {"GAME\\\\PLV_KEY.DAT", "holds an empty name", "two separators"},
      {":GAME", "nothing before its", "an empty volume prefix"},
      {"LONGFILENAME.DAT", "\"LONGFILENAME.DAT\", which is no DOS 8.3 name", "a name of more than 8 bytes"},
      {"PLV_KEY.DATA", "no DOS 8.3 name", "an extension of 4 bytes"},
      {"A.B.C", "no DOS 8.3 name", "two dots"},
      {"..\\X", "no DOS 8.3 name", "the parent directory"},
      {".", "no DOS 8.3 name", "the directory itself"},
      {"PLV KEY.DAT", "no DOS 8.3 name", "a blank"},
      {"A*.DAT", "no DOS 8.3 name", "a wildcard"},
      {"NAME.", "no DOS 8.3 name", "a dot and no extension"},
      {"A\x01.DAT", "\"A\\x01.DAT\"", "a control byte, escaped in the message"},
      {"ABCDEFG\x83\x40.DAT", "no DOS 8.3 name", "a Shift-JIS character cut at the eighth byte"},
      {"AB\x83", "no DOS 8.3 name", "a lead byte with nothing after it"},
      {std::string(300, 'A'), "longer than 255 bytes", "a path too long"},
  };
  for (const Case& k : cases) {
    DosPath path;
    const DiskError e = parseDosPath(k.text, path);
    EXPECT_EQ(e.number, errors::kBadPathName) << k.why;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
    // The cast matters where char is signed: Shift-JIS bytes from 0x80 up would be negative and
    // count as control bytes.
    for (const char c : e.message) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20) << k.why << ": a raw control byte";
  }
}

TEST(ShortName, MatchesWithoutRegardToTheCaseOfLetters) {
  const auto name = [](const std::string& bytes) {
    PackedName n;
    std::copy_n(bytes.begin(), n.size(), n.begin());
    return n;
  };
  struct Case {
    std::string a;
    std::string b;
    bool same;
    const char* why;
  } const cases[] = {
      {"PLV_KEY DAT", "plv_key dat", true, "an entry written in lower case by another tool"},
      {"Plv_Key Dat", "PLV_KEY DAT", true, "mixed case"},
      {"PLV_KEY DAT", "PLV_KEY BAK", false, "another extension"},
      {"\x83\x61      DAT", "\x83\x41      DAT", false, "the second byte of a Shift-JIS character is no letter"},
      {"\x05\x82\x61     DAT", "\xE5\x82\x61     DAT", true, "E5 kept as 05 is E5, still a lead byte"},
      {"\x05\x61      DAT", "\x05\x41      DAT", false, "after the kept E5 the second byte is no letter"},
  };
  for (const Case& k : cases) EXPECT_EQ(sameName(name(k.a), name(k.b)), k.same) << k.why;
  EXPECT_EQ(nameText(name("\x05\x82\xA0     TXT")), "\xE5\x82\xA0.TXT");
  EXPECT_EQ(nameText(name("GAME       ")), "GAME");
}

TEST(ShortName, AMessageNeverCarriesARawControlByte) {
  EXPECT_EQ(quoted("A\x1B[2J\x7F\xFF"), "\"A\\x1B[2J\\x7F\\xFF\"");
  EXPECT_EQ(quoted("\x83\x5C"), "\"\x83\x5C\"") << "a whole Shift-JIS character stays";
  EXPECT_EQ(quoted("GAME\\KEY\"c"), "\"GAME\\KEY\\x22c\"") << "a backslash is the separator";
}

}  // namespace
}  // namespace tarv::diskimage
