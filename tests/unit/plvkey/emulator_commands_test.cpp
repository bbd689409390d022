// show, check, keys and set told the player's emulator: the keys to press there, the bindings
// no key reaches there, each PC-9801 key's keys there; in a home the test sets up.

#include <gtest/gtest.h>

#include "plvkey/exit_codes.h"
#include "plvkey_run.h"
#include "support/scratch_directory.h"
#include "support/stand_in_surroundings.h"

namespace tarv::plvkey {
namespace {

using testing::Outcome;
using testing::plvkey;
using tarv::testing::ScratchDirectory;
using tarv::testing::StandInSurroundings;

// The default layout, but 1P's time on vf·1 (10,4) and 2P's time on STOP (12,1).
const std::string kFile =
    "10,4\r\n5,2\r\n5,4\r\n3,64\r\n2,2\r\n3,128\r\n3,32\r\n5,8\r\n0,0\r\n"
    "12,1\r\n9,4\r\n9,8\r\n7,32\r\n7,4\r\n7,16\r\n7,8\r\n9,16\r\n";

TEST(PlvkeyEmulator, ShowSaysTheKeyToPressForEachBindingThere) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kFile);
  const Outcome run = plvkey({"show", path, "--emulator", "np2kai"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  const std::size_t block = run.out.find("keys as np2kai sends them (named by --emulator). To press there:\n");
  ASSERT_NE(block, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(block),
            "keys as np2kai sends them (named by --emulator). To press there:\n"
            "row  action            1P         2P\n"
            "  1  タイム    time    (no key)   Pause\n"
            "  2  レーザー  laser   Z          KP 1\n"
            "  3  ＢＯＭ    bomb    X          KP 2\n"
            "  4  下        down    S          Down\n"
            "  5  上        up      W          Up\n"
            "  6  右        right   D          Right\n"
            "  7  左        left    A          Left\n"
            "  8  回転      rotate  C          KP 3\n"
            "\n"
            "Problems:\n"
            "  1P time: no key reaches the key vf·1 in np2kai; choose a key np2kai sends (F11 plays nothing there) "
            "instead\n");
  EXPECT_EQ(plvkey({"show", path}).out.find("To press there"), std::string::npos)
      << "with no emulator named or found, the table alone";
}

TEST(PlvkeyEmulator, CheckFailsForABindingNoKeyReachesThereAndSaysWhatToChoose) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kFile);
  const Outcome mame = plvkey({"check", path, "--emulator", "mame"});
  EXPECT_EQ(mame.code, kExitProblems);
  EXPECT_NE(mame.out.find("  1P time: no key reaches the key vf·1 in mame"), std::string::npos) << mame.out;
  EXPECT_NE(mame.out.find("  2P time: no key reaches the key STOP in mame"), std::string::npos) << mame.out;
  const Outcome xnp2kai = plvkey({"check", path, "--emulator", "xnp2kai"});
  EXPECT_EQ(xnp2kai.code, kExitProblems);
  EXPECT_EQ(xnp2kai.out.find("2P time"), std::string::npos) << "Pause is STOP in xnp2kai too";
  // COPY (12,2): Print Screen, the key a PC-9801 keyboard has for it, plays f·1 in xnp2kai.
  const std::string copy = dir.write("copy.dat", "12,2\r\n" + kFile.substr(kFile.find('\n') + 1));
  EXPECT_NE(plvkey({"check", copy, "--emulator", "xnp2kai"})
                .out.find("no key reaches the key COPY in xnp2kai; choose f·1 (Print Screen plays it there) instead"),
            std::string::npos);
}

TEST(PlvkeyEmulator, KeysListsWhatPlaysEachKeyThere) {
  const Outcome run = plvkey({"keys", "--emulator", "dosbox-x"});
  EXPECT_EQ(run.code, kExitOk);
  // The home has no /etc/default/keyboard: a us layout, which DOSBox-X's auto makes IBM.
  EXPECT_NE(run.out.find("\n0x1B  3      8     [                       [\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n0x3F  7      128   HELP                    -\n"), std::string::npos)
      << "HELP has no key on DOSBox-X's IBM layout\n" << run.out;
}

TEST(PlvkeyEmulator, TheJsonCarriesTheEmulatorAndEachKeysHostKeys) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kFile);
  const Outcome run = plvkey({"show", path, "--json", "--emulator", "mame"});
  EXPECT_NE(run.out.find("\"emulator\": {\"name\": \"mame\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"legend\": \"↓\", \"name\": \"DOWN\", \"hostKeys\": [\"Down\"]"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"legend\": \"STOP\", \"name\": \"STOP\", \"hostKeys\": []"), std::string::npos) << run.out;
}

TEST(PlvkeyEmulator, AnEmulatorFoundInTheHomeIsUsedAndAnUnknownOneIsAUsageError) {
  ScratchDirectory dir;
  const std::string path = dir.write("plv_key.dat", kFile);
  StandInSurroundings home;
  home.files["/home/player/.mame/cfg/pc9801rs.cfg"] = "";
  const Outcome found = plvkey({"check", path}, {}, home);
  EXPECT_EQ(found.code, kExitProblems);
  EXPECT_EQ(found.out.rfind("keys as mame sends them (the one emulator with settings here: "
                            "~/.mame/cfg/pc9801rs.cfg)\n",
                            0),
            0u)
      << found.out;
  const Outcome unknown = plvkey({"show", path, "--emulator", "bochs"});
  EXPECT_EQ(unknown.code, kExitUsage);
  EXPECT_EQ(unknown.err.rfind("plvkey: unknown emulator 'bochs' (--emulator): the emulators are pc98, np2kai, "
                              "xnp2kai, dosbox-x, mame\n",
                              0),
            0u)
      << unknown.err;
}

}  // namespace
}  // namespace tarv::plvkey
