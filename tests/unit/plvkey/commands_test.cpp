// The commands against real key files in a temporary directory.
#include "plvkey/commands/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <sstream>
#include <streambuf>

#include "plvkey/commands/default_layout.h"
#include "plvkey/exit_codes.h"
#include "plvkey_run.h"
#include "support/key_file_at.h"
#include "support/scratch_directory.h"

namespace tarv::plvkey {
namespace {

using testing::Outcome;
using testing::plvkey;
using tarv::testing::readBytes;
using tarv::testing::ScratchDirectory;

// Every number the tool's writer can meet: whole, fractional, huge, negative, and a spacer
// line whose two numbers differ (the second is the one kept).
const std::string kOddFile =
    "5,6\r\n5,4\r\n3.5,2\r\n7,300\r\n2,0\r\n10,129\r\n7,4\r\n14,17\r\n1,2\r\n"
    "7,4\r\n9,4\r\n9,8\r\n7,32\r\n1E7,4\r\n7,16\r\n7,8\r\n-.75,1.5\r\n";

// The file order is eight 1P rows, the spacer line, then eight 2P rows: 17 lines, 34 numbers. A
// key's code is group times 8 plus its bit, and a mask adds up the bits held. So 5,6 is bits 1 and
// 2 of group 5, Z and X, and 10,129 is bit 0, KP ., plus bit 7, which gives 10 * 8 + 7 = 0x57, a
// code without a key.
TEST(PlvkeyShow, TableOfAFileWithConflictsOddValuesAndSeveralKeyMasks) {
  ScratchDirectory dir;
  const std::string path = dir.write("odd.dat", kOddFile);
  const Outcome run = plvkey({"show", path});
  // Problems in the bindings change the exit code of check only, so a script can use show on a
  // faulty layout.
  EXPECT_EQ(run.code, kExitOk) << "show succeeds whatever the bindings are";
  EXPECT_EQ(run.err, "");
  // The ! marks a side whose binding appears under Problems. 1P time carries one because its X is
  // also 1P laser, while 1P left and 2P time carry none for the shared ↑, since a key shared
  // between the two players is just a note. Numbers appear as the tool writes them, hence 1E+07
  // for the 1E7 in the file.
  EXPECT_EQ(run.out,
            "Key file: " + path + "\n"
            "\n"
            "row  action            1P                       2P\n"
            "  1  タイム    time    Z + X         5,6    !   ↑     7,4\n"
            "  2  レーザー  laser   X             5,4    !   KP 1  9,4\n"
            "  3  ＢＯＭ    bomb    ?             3.5,2  !   KP 2  9,8\n"
            "  4  下        down    ?             7,300  !   ↓     7,32\n"
            "  5  上        up      (none)        2,0    !   ?     1E+07,4  !\n"
            "  6  右        right   KP . + ?      10,129 !   →     7,16\n"
            "  7  左        left    ↑             7,4        ←     7,8\n"
            "  8  回転      rotate  SHIFT + CTRL  14,17      ?     -.75,1.5 !\n"
            "\n"
            "spacer (line 9): 2\n"
            "\n"
            "Problems:\n"
            "  1P bomb: the group 3.5 is not a key group (a whole number from 0 to 15)\n"
            "  1P down: the mask 300 is not a key mask (a whole number from 0 to 255)\n"
            "  1P up: no key (the mask is 0)\n"
            "  1P right: the mask names key code 0x57, where the keyboard has no key\n"
            "  2P up: the group 1E+07 is not a key group (a whole number from 0 to 15)\n"
            "  2P rotate: the group -.75 is not a key group (a whole number from 0 to 15)\n"
            "  2P rotate: the mask 1.5 is not a key mask (a whole number from 0 to 255)\n"
            "  1P time and 1P laser share the key X\n"
            "\n"
            "Notes:\n"
            "  1P left and 2P time share the key ↑ between the two players\n");
}

TEST(PlvkeyShow, ReadErrorsCarryTheToolsNumberAndTextAndTheSystemsReason) {
  ScratchDirectory dir;
  const std::string initHint = "\nplvkey: 'plvkey init' writes the default layout";
  ASSERT_EQ(mkdir((dir / "adir").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  const struct {
    std::string path;
    std::string message;
    const char* why;
  } cases[] = {
      {(dir / "missing.dat"),
       "ファイルが見つかりません(ERR=53): open of the key file failed: No such file or directory" + initHint,
       "no such file: init makes one"},
      {(dir / "nodir/plv_key.dat"), "パス名が見つかりません(ERR=76): open of the key file failed: No such file or directory",
       "no such directory"},
      {(dir / "adir"), "パス名が不適切です(ERR=75): open of the key file failed: Is a directory", "a directory"},
      {(dir / "fifo"), "パス名が不適切です(ERR=75): open of the key file failed: Not a regular file",
       "a FIFO: refused by the tool's own rule"},
      {dir.write("short.dat", "1,2\r\n3,4\r\n"),
       "ファイルの終わりに達しました(ERR=62): end of file: the file ends before its 34th number",
       "fewer than 34 numbers: the content, in tarv's words"},
      {dir.write("big.dat", "1E+39,0\r\n"),
       "計算結果がオーバーフローしました(ERR=6): overflow: a number beyond the single-precision range",
       "beyond single precision"},
      {dir.write("unix.dat", "1,2\n3,4\n5,6\n7,8\n"),
       "ファイルの終わりに達しました(ERR=62): end of file: the file ends before its 34th number; its lines end in "
       "LF alone, not CR LF, so each line's last number runs into the next line's first",
       "LF-only line ends: why the numbers ran out"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"show", "check"}) {
      const Outcome run = plvkey({command, c.path});
      EXPECT_EQ(run.code, kExitFileError) << command << ": " << c.why;
      EXPECT_EQ(run.out, "") << command << ": " << c.why;
      EXPECT_EQ(run.err, "plvkey: " + c.path + ": " + c.message + "\n") << command << ": " << c.why;
    }
  }
}

// A file with lines ended by LF alone may still hold 34 numbers, run together: they are
// shown as tarv reads them, with a note that says why they look odd.
TEST(PlvkeyShow, LinesEndedByLfAloneAreNamedAsTheCauseOfOddNumbers) {
  // The 34 lines hold 34 commas and so 35 numbers: 1, then 21 thirty-three times, then 2. That is
  // enough for the 34 the loader wants, so the load succeeds with wrong-looking values.
  ScratchDirectory dir;
  std::string lines;
  for (int i = 0; i < 34; ++i) lines += "1,2\n";
  const std::string path = dir.write("unix.dat", lines);
  for (const char* command : {"show", "check"}) {
    const Outcome run = plvkey({command, path});
    // The two commands need not agree on the code: show succeeds whatever the bindings are, while
    // a group of 21 lies outside the 0 to 15 that check accepts. What both must show is that the
    // load itself did not fail.
    EXPECT_NE(run.code, kExitFileError) << command;
    // The note goes to standard error, so the table or report on standard output keeps its form.
    EXPECT_EQ(run.err, "plvkey: note: the lines of " + path +
                           " end in LF alone, not CR LF, so tarv reads each line's last number and the next line's "
                           "first as one\n")
        << command;
  }
  // Just the first pair is 1,21, since no earlier line runs into its first number; the pairs after
  // it are 21,21.
  const std::string table = plvkey({"show", path}).out;
  EXPECT_NE(table.find(" 1,21 "), std::string::npos) << "2 and the next line's 1 read as 21, as tarv reads them: "
                                                      << table;
  // kOddFile has odd values too, but its CR LF line ends keep the numbers apart, so odd values
  // alone do not bring up the note.
  const Outcome crlf = plvkey({"show", dir.write("dos.dat", kOddFile)});
  EXPECT_EQ(crlf.err, "") << "no note for CR LF line ends";
}

// Covers the three results of check: nothing to report, a note that leaves the code at success,
// and a problem that changes it.
TEST(PlvkeyCheck, ExitCodes) {
  ScratchDirectory dir;
  keyfile::KeyFileContents shared = commands::defaultLayout();
  // Index 4 is row 5, up. The default gives 1P the pair 2,2 there, and copying it replaces the 7,4
  // of 2P.
  shared.player2[4] = shared.player1[4];  // both players' up on W: a note only
  ASSERT_EQ(tarv::testing::writeKeyFileAt((dir / "shared.dat"), shared).number, 0);
  ASSERT_EQ(tarv::testing::writeKeyFileAt((dir / "clean.dat"), commands::defaultLayout()).number, 0);

  const Outcome clean = plvkey({"check", (dir / "clean.dat")});
  EXPECT_EQ(clean.code, kExitOk);
  EXPECT_EQ(clean.out, (dir / "clean.dat") + ": no problems\n");

  // The key file is named with --file here and as a plain argument in the other runs; both forms
  // must reach the same file.
  const Outcome noted = plvkey({"check", "--file", (dir / "shared.dat")});
  EXPECT_EQ(noted.code, kExitOk) << "a key both players use is a note, not a problem";
  EXPECT_NE(noted.out.find("1P up and 2P up share the key W"), std::string::npos) << noted.out;

  // The same clash of keys within one player that show lists under Problems is what makes this
  // exit code differ.
  const Outcome odd = plvkey({"check", dir.write("odd.dat", kOddFile)});
  EXPECT_EQ(odd.code, kExitProblems);
  EXPECT_NE(odd.out.find("1P time and 1P laser share the key X"), std::string::npos) << odd.out;
}

// set rewrites the whole file, not one line of it. The test therefore compares the loaded numbers
// first and then the exact bytes, because a change of number text alone would not show in the
// numbers.
TEST(PlvkeySet, ChangesOneBindingAndTheToolReadsEveryOtherNumberBack) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kOddFile);
  keyfile::KeyFileContents before;
  // The expectation starts from what the loader makes of the file, so both sides of the comparison
  // went through the same conversion to float, also for 1E7 and -.75.
  ASSERT_EQ(tarv::testing::readKeyFileAt(path, before).number, 0);

  const Outcome run = plvkey({"set", "2p", "bomb", "Z", "--file", path});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // Z is bit 1 of group 5, so its mask is 2. The old group 9 has to go together with the old mask
  // 8, or the pair would name another key.
  EXPECT_EQ(run.out, "2P bomb: Z (5,2)\n");

  keyfile::KeyFileContents after;
  ASSERT_EQ(tarv::testing::readKeyFileAt(path, after).number, 0) << "the tool's own loader reads the result";
  keyfile::KeyFileContents expected = before;
  // Index 2 is row 3, bomb; indices count from 0 while the rows shown to the user count from 1.
  expected.player2[2] = {5, 2};
  for (std::size_t row = 0; row < 8; ++row) {
    EXPECT_EQ(after.player1[row].group, expected.player1[row].group) << "1P row " << row + 1;
    EXPECT_EQ(after.player1[row].mask, expected.player1[row].mask) << "1P row " << row + 1;
    EXPECT_EQ(after.player2[row].group, expected.player2[row].group) << "2P row " << row + 1;
    EXPECT_EQ(after.player2[row].mask, expected.player2[row].mask) << "2P row " << row + 1;
  }
  EXPECT_EQ(after.spacer, 2.0f);
  // The bytes are those of the tool's save: its number texts, the spacer twice, CR LF.
  EXPECT_EQ(readBytes(path),
            "5,6\r\n5,4\r\n3.5,2\r\n7,300\r\n2,0\r\n10,129\r\n7,4\r\n14,17\r\n2,2\r\n"
            "7,4\r\n9,4\r\n5,2\r\n7,32\r\n1E+07,4\r\n7,16\r\n7,8\r\n-.75,1.5\r\n");
}

// The three calls work on one file in turn, each on the result of the one before, and the final
// read checks that all three changes are in it together.
TEST(PlvkeySet, SeveralKeysAndWarnings) {
  ScratchDirectory dir;
  const std::string path = (dir / "plv_key.dat");
  ASSERT_EQ(tarv::testing::writeKeyFileAt(path, commands::defaultLayout()).number, 0);

  // The player may be given as a bare number and keys in lower case. SHIFT is bit 0 and CTRL bit 4
  // of group 14, so the mask is 1 + 16 = 17.
  const Outcome two = plvkey({"set", "1", "rotate", "shift", "ctrl", "--file", path});
  ASSERT_EQ(two.code, kExitOk) << two.err;
  EXPECT_EQ(two.out, "1P rotate: SHIFT + CTRL (14,17)\n");

  // The default puts 1P time on Q, the pair 2,1, so laser on Q gives one player two actions on one
  // key. check would call that a problem, but set warns and still writes.
  const Outcome shared = plvkey({"set", "1p", "laser", "Q", "--file", path});
  EXPECT_EQ(shared.code, kExitOk) << "a shared key is written, as the tool's capture would store it";
  EXPECT_EQ(shared.err, "plvkey: warning: 1P time and 1P laser share the key Q\n");

  const Outcome groupZero = plvkey({"set", "2p", "time", "ESC", "--file", path});
  EXPECT_EQ(groupZero.code, kExitOk);
  // The file still holds the clash on Q from the step before, so the test looks for this fragment
  // alone and holds whether or not that warning is repeated.
  EXPECT_NE(groupZero.err.find("never records keys of group 0"), std::string::npos) << groupZero.err;

  // A warning must not stop the write: Q arrives as mask 1 in 1P laser, and ESC as group 0, mask 1
  // in 2P time.
  keyfile::KeyFileContents now;
  ASSERT_EQ(tarv::testing::readKeyFileAt(path, now).number, 0);
  EXPECT_EQ(now.player1[7].group, 14.0f);
  EXPECT_EQ(now.player1[7].mask, 17.0f);
  EXPECT_EQ(now.player1[1].mask, 1.0f);
  EXPECT_EQ(now.player2[0].group, 0.0f);
  EXPECT_EQ(now.player2[0].mask, 1.0f);
}

// Bad arguments have to be found before anything is written, and they end with the usage code and
// a pointer to the help of set. A key file that is absent gives the file error code instead.
TEST(PlvkeySet, RefusalsLeaveTheFileAsItWas) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kOddFile);
  const struct {
    std::vector<std::string> args;
    int code;
    const char* why;
  } cases[] = {
      {{"set", "3p", "bomb", "Z"}, kExitUsage, "no third player"},
      {{"set", "1p", "jump", "Z"}, kExitUsage, "no such action"},
      {{"set", "1p", "9", "Z"}, kExitUsage, "no row 9"},
      {{"set", "1p", "bomb", "F11"}, kExitUsage, "no such key"},
      {{"set", "1p", "bomb", "A", "Z"}, kExitUsage, "keys of two groups"},
  };
  // One binding stores a single group with a mask, so A and Z, which lie in different groups,
  // cannot be held in one pair and the request is refused as a whole.
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Every case gets the same valid key file, which leaves its other arguments as the sole cause
    // of the refusal.
    args.insert(args.end(), {"--file", path});
    const Outcome run = plvkey(args);
    EXPECT_EQ(run.code, c.code) << c.why;
    EXPECT_EQ(run.out, "") << c.why;
    EXPECT_NE(run.err.find("Try 'plvkey set --help'."), std::string::npos) << c.why << ": " << run.err;
    EXPECT_EQ(readBytes(path), kOddFile) << c.why;
  }

  // These arguments are valid, so the command gets as far as the file. Only init creates one,
  // which keeps a mistyped path from producing a new layout in an unexpected place.
  const Outcome missing = plvkey({"set", "1p", "bomb", "Z", "--file", (dir / "none.dat")});
  EXPECT_EQ(missing.code, kExitFileError);
  EXPECT_EQ(access((dir / "none.dat").c_str(), F_OK), -1) << "set never creates a key file";
  EXPECT_NE(missing.err.find("(ERR=53)"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("plvkey init"), std::string::npos) << "points to init: " << missing.err;
}

TEST(PlvkeySet, AReadOnlyKeyFileIsRefusedLikeTheToolsSave) {
  // A file nobody may write is refused by its mode alone, also when run as root.
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kOddFile);
  // Mode 0444 clears the write bit for owner, group and others. A plain open for writing would
  // still succeed for root, so the command has to look at the mode itself.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const Outcome run = plvkey({"set", "1p", "bomb", "Z", "--file", path});
  EXPECT_EQ(run.code, kExitFileError);
  // ERR=75 is also the number for a directory or a FIFO; the text after it is what tells the
  // causes apart.
  EXPECT_EQ(run.err, "plvkey: " + path + ": パス名が不適切です(ERR=75): Permission denied\n");
  EXPECT_EQ(readBytes(path), kOddFile);
}

// The steps depend on each other: the first init creates the file, other content then takes its
// place, a plain init must keep that content, and --force must replace it.
TEST(PlvkeyInit, WritesTheDefaultLayoutAndNeverReplacesWithoutForce) {
  ScratchDirectory dir;
  const std::string path = (dir / "plv_key.dat");
  const Outcome first = plvkey({"init", path});
  ASSERT_EQ(first.code, kExitOk) << first.err;
  // Eight 1P rows, the spacer 0,0 and eight 2P rows. The first pair is 1P time on Q, which is bit
  // 0 of group 2.
  const std::string defaultBytes =
      "2,1\r\n5,2\r\n5,4\r\n3,64\r\n2,2\r\n3,128\r\n3,32\r\n5,8\r\n0,0\r\n"
      "9,64\r\n9,4\r\n9,8\r\n7,32\r\n7,4\r\n7,16\r\n7,8\r\n9,16\r\n";
  EXPECT_EQ(readBytes(path), defaultBytes);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The umask can be read only by setting it, so it is set to 0 for a moment and put back at once.
  // With a umask of 022 the expected mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a new file gets the usual mode";

  // Content that differs from the default makes any replacement visible; a second init over the
  // default bytes would prove nothing.
  dir.write("plv_key.dat", kOddFile);
  const Outcome again = plvkey({"init", path});
  EXPECT_EQ(again.code, kExitFileExists);
  EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
  EXPECT_EQ(readBytes(path), kOddFile) << "the user's file is untouched";

  const Outcome forced = plvkey({"init", "--force", "--file", path});
  EXPECT_EQ(forced.code, kExitOk);
  EXPECT_EQ(readBytes(path), defaultBytes);
}

TEST(PlvkeyInit, AFailedInitLeavesNoEmptyKeyFileBehind) {
  // With a umask that takes every write bit, the new file cannot be filled: the safe
  // replace refuses a file nobody may write. An empty plv_key.dat left behind would stop
  // tarv with error 62 and block the next init.
  ScratchDirectory dir;
  // With 0222 the usual 0666 becomes 0444, a file without any write bit.
  const mode_t old = umask(0222);
  const Outcome run = plvkey({"init", (dir / "plv_key.dat")});
  // The umask belongs to the whole process, so it is restored right after the run, before anything
  // else creates a file.
  umask(old);
  EXPECT_EQ(run.code, kExitFileError);
  EXPECT_NE(run.err.find("(ERR=75)"), std::string::npos) << run.err;
  EXPECT_EQ(access((dir / "plv_key.dat").c_str(), F_OK), -1);
}

TEST(PlvkeyInit, ANameThatIsTakenInAnyWayIsLeftAlone) {
  ScratchDirectory dir;
  // A dangling link: writing through it would create a file somewhere else.
  ASSERT_EQ(symlink((dir / "elsewhere.dat").c_str(), (dir / "link.dat").c_str()), 0);
  EXPECT_EQ(plvkey({"init", (dir / "link.dat")}).code, kExitFileExists);
  EXPECT_EQ(access((dir / "elsewhere.dat").c_str(), F_OK), -1);

  ASSERT_EQ(mkdir((dir / "adir").c_str(), 0755), 0);
  EXPECT_EQ(plvkey({"init", (dir / "adir")}).code, kExitFileExists);

  const Outcome noDir = plvkey({"init", (dir / "nodir/plv_key.dat")});
  EXPECT_EQ(noDir.code, kExitFileError);
  EXPECT_EQ(noDir.err,
            "plvkey: " + (dir / "nodir/plv_key.dat") +
                ": パス名が見つかりません(ERR=76): creation of the key file failed: No such file or directory\n");
}

// tarv's own key file, found as DOS finds it: by any case of its name, written back under
// that name, never doubled by a second file, and refused where two names differ only by case.
TEST(PlvkeyDosNames, TheKeyFileIsFoundByAnyCaseAndNeverDoubled) {
  // The commands below that get no FILE look for the key file in the working directory, so this
  // test needs a working directory of its own.
  tarv::testing::ScratchWorkingDirectory dir;
  // The directory is listed anew on each call, so a second file that a command left behind shows
  // up after that command.
  const auto names = [] { return tarv::testing::namesIn("."); };
  dir.write("PLV_KEY.DAT", kOddFile);

  const Outcome show = plvkey({"show"});
  EXPECT_EQ(show.code, kExitOk) << show.err;
  // The heading gives the name found on disk, not the lower-case name that was looked for. The
  // search with start 0 makes this a test of the beginning of the output.
  EXPECT_EQ(show.out.rfind("Key file: PLV_KEY.DAT\n", 0), 0u) << show.out;

  const Outcome init = plvkey({"init"});
  EXPECT_EQ(init.code, kExitFileExists);
  EXPECT_EQ(init.err, "plvkey: PLV_KEY.DAT exists and is left as it is; 'plvkey init --force' replaces it\n");
  EXPECT_EQ(readBytes("PLV_KEY.DAT"), kOddFile);

  const Outcome svg = plvkey({"show", "--svg", "PLV_KEY.DAT"});
  EXPECT_EQ(svg.code, kExitUsage) << "the picture never replaces the key file, by the name it was found by";
  EXPECT_EQ(readBytes("PLV_KEY.DAT"), kOddFile);

  // Writing to the lower-case default name would leave the old file unchanged beside a new one, so
  // the set of names matters as much as the content.
  EXPECT_EQ(plvkey({"set", "2p", "bomb", "Z"}).code, kExitOk);
  EXPECT_EQ(names(), std::set<std::string>{"PLV_KEY.DAT"});
  // The leading line break is needed: kOddFile already contains 5,2 as the tail of 3.5,2, and
  // without it the search would succeed before any change.
  EXPECT_NE(readBytes("PLV_KEY.DAT").find("\r\n5,2\r\n"), std::string::npos) << "2P bomb on Z";
  EXPECT_EQ(plvkey({"init", "--force"}).code, kExitOk);
  EXPECT_EQ(names(), std::set<std::string>{"PLV_KEY.DAT"});
  // Even a FILE given by the user falls back to a name that differs by case when the exact one is
  // absent, so init replaces that file instead of adding a second.
  EXPECT_EQ(plvkey({"init", "--force", "plv_key.dat"}).code, kExitOk) << "a FILE that is not there as given";
  EXPECT_EQ(names(), std::set<std::string>{"PLV_KEY.DAT"});

  // This needs a file system that tells upper from lower case; otherwise the write would go to the
  // existing file.
  dir.write("plv_key.dat", kOddFile);
  const std::string twoNames =
      "PLV_KEY.DAT and plv_key.dat differ only by case, and DOS takes them for one name: keep one of them";
  // Without a FILE neither name can be preferred, so both commands stop and name the two
  // candidates.
  for (const char* command : {"show", "check"}) {
    const Outcome refused = plvkey({command});
    EXPECT_EQ(refused.code, kExitFileError) << command;
    EXPECT_EQ(refused.out, "") << command;
    EXPECT_EQ(refused.err, "plvkey: plv_key.dat: パス名が不適切です(ERR=75): " + twoNames + "\n") << command;
  }
  EXPECT_EQ(plvkey({"init"}).err,
            "plvkey: PLV_KEY.DAT and plv_key.dat exist and are left as they are; DOS takes them for one name: keep one "
            "of them\n");
  // An exact match of the given name settles the choice, which leaves the user a way to look at
  // either file.
  EXPECT_EQ(plvkey({"show", "plv_key.dat"}).code, kExitOk) << "a FILE given is the name as given where it is there";
  EXPECT_EQ(names(), (std::set<std::string>{"PLV_KEY.DAT", "plv_key.dat"}));
}

TEST(PlvkeyOutput, OutsideTextIsEscapedEverywhereItIsShown) {
  ScratchDirectory dir;
  // ESC ]0; up to BEL is the terminal sequence that sets a window title. Both control bytes are
  // legal in a file name, so printing the name raw would run it.
  const std::string evil = (dir / "k\x1b]0;owned\x07.dat");
  ASSERT_EQ(tarv::testing::writeKeyFileAt(evil, commands::defaultLayout()).number, 0);
  const Outcome show = plvkey({"show", evil});
  EXPECT_EQ(show.out.find('\x1b'), std::string::npos);
  // A control byte is shown as a backslash, x and two upper-case hex digits, which keeps the name
  // recognisable.
  EXPECT_NE(show.out.find("k\\x1B]0;owned\\x07.dat"), std::string::npos) << show.out;
  const Outcome check = plvkey({"check", evil});
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
  const Outcome missing = plvkey({"show", evil + "\n"});
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find("\n\n"), std::string::npos) << "no forged line: " << missing.err;
  // Here the sequence comes in as a key name, so it takes the path of argument errors and not that
  // of file names.
  const Outcome key = plvkey({"set", "1p", "up", "\x1b[2J", "--file", evil});
  EXPECT_EQ(key.err.find('\x1b'), std::string::npos) << key.err;
  // Byte 0x9B is the one-byte form of ESC [, so looking for ESC alone would miss it. The literal
  // is split because the 2 would otherwise be read as another digit of the hex escape.
  const Outcome option = plvkey({"show", "--\x9b" "2J"});
  EXPECT_EQ(option.err.find('\x9b'), std::string::npos) << option.err;
}

// Standard output that takes nothing, as /dev/full or a closed pipe.
class RefusingOutput : public std::streambuf {
 protected:
  // No buffer is ever set, so each character written ends up here, and returning eof makes the
  // stream turn bad on the first one.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(PlvkeyOutput, OutputThatCannotBeWrittenHasItsOwnExitCodeAndTheSystemsReason) {
  ScratchDirectory dir;
  const std::string clean = dir / "clean.dat";
  const std::string odd = dir / "odd.dat";
  ASSERT_EQ(tarv::testing::writeKeyFileAt(clean, commands::defaultLayout()).number, 0);
  tarv::testing::writeBytes(odd, kOddFile);
  const struct {
    std::vector<std::string> args;
    int reason;
    int code;
    std::string err;
    const char* why;
  } cases[] = {
      {{"show", clean}, ENOSPC, kExitOutputError, "plvkey: the output could not be written: No space left on device\n",
       "the table lost: the output's own code, not the key file's"},
      {{"keys"}, EPIPE, kExitOutputError, "plvkey: the output could not be written: Broken pipe\n",
       "a command that reads no key file"},
      {{"show", clean}, 0, kExitOutputError, "plvkey: the output could not be written\n", "no reason to tell"},
      {{"check", odd}, ENOSPC, kExitProblems, "plvkey: the output could not be written: No space left on device\n",
       "a command's own failure keeps its code"},
  };
  for (const auto& c : cases) {
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    const int code =
        commands::runPlvkey(c.args, out, err, {}, [&c] { return c.reason; }, tarv::testing::StandInSurroundings{});
    EXPECT_EQ(code, c.code) << c.why;
    EXPECT_EQ(err.str(), c.err) << c.why;
  }
}

TEST(PlvkeyHelp, EveryCommandHasHelpAndItStartsWithItsUsage) {
  for (const char* command : {"show", "check", "set", "init", "keys"}) {
    const Outcome run = plvkey({command, "--help"});
    EXPECT_EQ(run.code, kExitOk) << command;
    // The search is limited to position 0, so this holds only if the help begins with the usage
    // line.
    EXPECT_EQ(run.out.rfind(std::string("Usage: plvkey ") + command, 0), 0u) << run.out;
    // Both ways of asking have to give the same text, which keeps them from drifting apart.
    EXPECT_EQ(plvkey({"help", command}).out, run.out) << "plvkey help " << command;
  }
  const Outcome main = plvkey({"--help"});
  EXPECT_EQ(main.code, kExitOk);
  for (const char* command : {"show", "check", "set", "init", "keys"}) {
    EXPECT_NE(main.out.find(std::string("  ") + command), std::string::npos) << "plvkey --help lists " << command;
  }
  EXPECT_EQ(plvkey({"help", "nothing"}).code, kExitUsage);
  // Only the fixed start of the version line is compared, so a new version number does not touch
  // this test.
  EXPECT_EQ(plvkey({"--version"}).out.rfind("plvkey (tarv) ", 0), 0u);
}

}  // namespace
}  // namespace tarv::plvkey
