// The tool's own load and save of plv_key.dat: a failure ends the program with the report
// located at the operation that failed, the quit key acts between the steps of the load,
// the save is a single step, and the file is found by any case of its name, as DOS finds it.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "app/key_file_steps.h"
#include "errors/fatal_error_messages.h"
#include "keyfile/key_file_layout.h"
#include "keystore/directory_store.h"
#include "keystore/image_store.h"
#include "machine/key_codes.h"
#include "platform/keyboard/key_traps.h"
#include "platform/run/program_end.h"
#include "support/disk_containers.h"
#include "support/fat_builder.h"
#include "support/platform_fixture.h"
#include "support/scratch_directory.h"

namespace tarv::app {
namespace {

using keyfile::KeyFileContents;
using testing::namesIn;
using testing::readBytes;
using testing::writeBytes;

// The numbers 1 to 34 in file order.
std::string countingFile() {
  std::string s;
  for (int line = 0; line < 17; ++line) {
    s += std::to_string(2 * line + 1) + "," + std::to_string(2 * line + 2) + "\r\n";
  }
  return s;
}

// How many of the process's open files are the key file, by any case of its name.
int openKeyFiles() {
  int count = 0;
  for (const std::string& fd : testing::namesIn("/proc/self/fd")) {
    char target[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    std::string t(target, static_cast<std::size_t>(n));
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t.size() >= 11 && t.compare(t.size() - 11, 11, "plv_key.dat") == 0) ++count;
  }
  return count;
}

class ToolKeyFile : public tarv::testing::PlatformFixture {
 protected:
  // The report's failure location, "SSSS:OOOO"; empty when there is no report.
  std::string reportedAddress() const {
    const std::string marker = " at address ";
    const std::size_t at = host.consoleOutput.find(marker);
    return at == std::string::npos ? std::string() : host.consoleOutput.substr(at + marker.size(), 9);
  }

  // Runs `body`, which must end the program with a report and `exitCode`: the line for
  // standard error.
  std::string failureOf(const std::function<void()>& body, int exitCode = platform::run::kFailedExitCode) {
    try {
      body();
      ADD_FAILURE() << "it returned";
    } catch (const platform::run::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, exitCode);
      return end.failure;
    }
    return {};
  }

  testing::ScratchWorkingDirectory dir;
  keystore::DirectoryKeyStore keyFile;
};

TEST_F(ToolKeyFile, LoadsTheKeyFileOfTheCurrentDirectory) {
  writeBytes("plv_key.dat", countingFile());
  KeyFileContents c;
  loadKeyFile(keyFile, c);
  EXPECT_EQ(c.player1[0].group, 1.0f);
  EXPECT_EQ(c.spacer, 18.0f);
  EXPECT_EQ(c.player2[7].mask, 34.0f);
  EXPECT_EQ(openKeyFiles(), 0);
  EXPECT_TRUE(host.consoleOutput.empty());
}

struct FailedLoad {
  bool present;
  std::string bytes;
  int error;
  std::string failure;  // the line for standard error
  const char* why;
};

class FailedLoadTest : public ToolKeyFile, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, EndsTheProgramWithTheReport) {
  const FailedLoad& k = GetParam();
  if (k.present) writeBytes("plv_key.dat", k.bytes);
  KeyFileContents c;
  EXPECT_EQ(failureOf([&] { loadKeyFile(keyFile, c); }), k.failure);
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(k.error)), std::string::npos);
  EXPECT_NE(reportedAddress(), "");
  EXPECT_EQ(openKeyFiles(), 0) << "the key file is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedLoadTest,
    ::testing::Values(
        FailedLoad{false, "", 53,
                   "tarv: plv_key.dat: open of the key file failed: No such file or directory (error 53); "
                   "'plvkey init' writes the default layout",
                   "no key file: the system's reason, and how to make one"},
        FailedLoad{true, "1,2\r\n", 62, "tarv: plv_key.dat: end of file: the file ends before its 34th number (error 62)",
                   "too few numbers: no system reason, the error's own meaning"},
        FailedLoad{true, "1E+39", 6, "tarv: plv_key.dat: overflow: a number beyond the single-precision range (error 6)",
                   "a number out of range"},
        FailedLoad{true, "1,2\n3,4\n5,6\n", 62,
                   "tarv: plv_key.dat: end of file: the file ends before its 34th number; its lines end in LF alone, "
                   "not CR LF, so each line's last number runs into the next line's first (error 62)",
                   "LF-only line ends: the reason the numbers ran out"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) {
      return "Error" + std::to_string(info.param.error) + "Case" + std::to_string(info.index);
    });

// The address identifies the failing operation: the same failure has the same address
// every time, and each operation of the load and the save has its own.
TEST_F(ToolKeyFile, EachFailingOperationHasAnAddressOfItsOwn) {
  struct Case {
    const char* operation;
    std::function<void()> fail;  // each time with a store of its own, as each run of the tool
  };
  const Case cases[] = {
      {"the load's open",
       [] {
         keystore::DirectoryKeyStore store;
         KeyFileContents c;
         loadKeyFile(store, c);
       }},
      {"the load's reading",
       [] {
         writeBytes("plv_key.dat", "1,2\r\n");
         keystore::DirectoryKeyStore store;
         KeyFileContents c;
         loadKeyFile(store, c);
       }},
      {"the save's open for writing",
       [] {
         writeBytes("plv_key.dat", countingFile());
         ASSERT_EQ(::chmod("plv_key.dat", 0444), 0);
         keystore::DirectoryKeyStore store;
         saveKeyFile(store, KeyFileContents{});
       }},
      {"the save's writing",
       [this] {
         writeBytes("plv_key.dat", countingFile());
         // A size limit below the file's stands in for a full disk; the child hands the
         // report's address back in a file.
         const int result = testing::inChild([&] {
           const rlimit small{20, 20};
           if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 100;
           try {
             keystore::DirectoryKeyStore store;
             saveKeyFile(store, KeyFileContents{});
           } catch (const platform::run::ProgramEnd&) {
             writeBytes("address", reportedAddress());
             return 0;
           }
           return 101;
         });
         ASSERT_EQ(result, 0);
         host.consoleOutput = " at address " + readBytes("address");
         throw platform::run::ProgramEnd{platform::run::kFailedExitCode};
       }},
  };
  std::set<std::string> addresses;
  for (const Case& k : cases) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(std::string(k.operation) + ", run " + std::to_string(run + 1));
      for (const std::string& name : namesIn(".")) {
        ::chmod(name.c_str(), 0644);
        ::unlink(name.c_str());
      }
      host.consoleOutput.clear();
      EXPECT_THROW(k.fail(), platform::run::ProgramEnd);
      const std::string address = reportedAddress();
      ASSERT_EQ(address.size(), 9u) << host.consoleOutput;
      if (run == 0) first = address;
      EXPECT_EQ(address, first) << "the same failure, the same address";
    }
    EXPECT_TRUE(addresses.insert(first).second) << k.operation << " has the address of another operation: " << first;
  }
}

// The quit key pressed while the load runs: it takes effect at the next step boundary, the
// load goes no further, and the file is closed as the program ends. The parameter is the
// boundary at which STOP arrives: 1 follows the open, 2 to 18 follow each line, 19 the
// close.
class QuitDuringLoad : public ToolKeyFile, public ::testing::WithParamInterface<int> {};

TEST_P(QuitDuringLoad, EndsTheLoadAtThatBoundary) {
  const int boundary = GetParam();
  writeBytes("plv_key.dat", countingFile());
  int pumps = 0;
  host.onPump = [&](platform::run::Host::PumpPoint) {
    if (++pumps == boundary) host.deliver({machine::Keystroke::press(machine::key::kStop)});
  };
  int fired = 0;
  platform::keyboard::armKeyTrap(30, [&] {
    ++fired;
    throw platform::run::ProgramEnd{0};
  });
  platform::keyboard::enableKeyTrap(30);
  KeyFileContents c;
  EXPECT_THROW(loadKeyFile(keyFile, c), platform::run::ProgramEnd);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(pumps, boundary) << "no step after the quit";
  EXPECT_EQ(openKeyFiles(), 0);
  // The load fills in file order: the lines read so far, and not one more.
  const int linesRead = std::min(boundary - 1, 17);
  KeyFileContents expected;
  for (int line = 0; line < linesRead; ++line) {
    const float first = static_cast<float>(2 * line + 1);
    const float second = static_cast<float>(2 * line + 2);
    if (line < 8) expected.player1[static_cast<std::size_t>(line)] = {first, second};
    if (line == 8) expected.spacer = second;
    if (line > 8) expected.player2[static_cast<std::size_t>(line - 9)] = {first, second};
  }
  EXPECT_EQ(keyFileText(c), keyFileText(expected));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, QuitDuringLoad, ::testing::Values(1, 2, 9, 10, 18, 19),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Boundary" + std::to_string(info.param);
                         });

TEST_F(ToolKeyFile, TheSaveIsOneStepAndReplacesTheFile) {
  writeBytes("plv_key.dat", countingFile());
  KeyFileContents c;
  c.player2[2] = {3.0f, 64.0f};
  const int pumpsBefore = host.pumps;
  saveKeyFile(keyFile, c);
  EXPECT_EQ(host.pumps, pumpsBefore) << "no event is looked at during the save";
  EXPECT_EQ(readBytes("plv_key.dat"), keyFileText(c));
  EXPECT_EQ(openKeyFiles(), 0);
}

TEST_F(ToolKeyFile, AFailedSaveEndsTheProgramAndLeavesTheFile) {
  writeBytes("plv_key.dat", countingFile());
  ASSERT_EQ(::chmod("plv_key.dat", 0444), 0);
  EXPECT_EQ(failureOf([&] { saveKeyFile(keyFile, KeyFileContents{}); }),
            "tarv: plv_key.dat: Permission denied (error 75); not saved: the file holds what it held before");
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(75)), std::string::npos);
  EXPECT_NE(reportedAddress(), "");
  EXPECT_EQ(readBytes("plv_key.dat"), countingFile());
  EXPECT_EQ(testing::namesIn("."), std::set<std::string>{"plv_key.dat"});
}

// A key file copied out of a disk image has its name in capitals: it is the tool's key file,
// and the save puts the new content under that very name, with no second file beside it.
TEST_F(ToolKeyFile, TheKeyFileIsFoundByAnyCaseAndSavedUnderItsOwnName) {
  for (const char* name : {"PLV_KEY.DAT", "Plv_Key.Dat", "plv_key.dat"}) {
    SCOPED_TRACE(name);
    for (const std::string& old : namesIn(".")) ::unlink(old.c_str());
    writeBytes(name, countingFile());
    keystore::DirectoryKeyStore store;
    KeyFileContents c;
    loadKeyFile(store, c);
    EXPECT_EQ(c.spacer, 18.0f);
    c.player1[0] = {3.0f, 64.0f};
    saveKeyFile(store, c);
    EXPECT_EQ(namesIn("."), std::set<std::string>{name});
    EXPECT_EQ(readBytes(name), keyFileText(c));
  }
}

// DOS could not tell two such names apart: the load refuses them, naming them, and reads
// neither.
TEST_F(ToolKeyFile, TwoNamesThatDifferOnlyByCaseAreRefused) {
  writeBytes("PLV_KEY.DAT", countingFile());
  writeBytes("plv_key.dat", countingFile());
  KeyFileContents c;
  EXPECT_EQ(failureOf([&] { loadKeyFile(keyFile, c); }),
            "tarv: plv_key.dat: PLV_KEY.DAT and plv_key.dat differ only by case, and DOS takes them for one name: "
            "keep one of them (error 75)");
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(75)), std::string::npos);
  EXPECT_EQ(keyFileText(c), keyFileText(KeyFileContents{})) << "nothing read";
  EXPECT_EQ(openKeyFiles(), 0);
}

// A disk image's path, and the names in it, come from outside: tarv's line shows them with
// no control byte. A missing image gets no pointer to init; a key file missing from an
// image gets the command that makes one there.
TEST_F(ToolKeyFile, AnImagesFailureLineHoldsNoControlByteAndPointsToInitOnlyWhereItCan) {
  KeyFileContents c;
  keystore::ImageKeyStore missing("disk\x1b[2J.hdm", "GAME\\PLV_KEY.DAT");
  EXPECT_EQ(failureOf([&] { loadKeyFile(missing, c); }),
            "tarv: disk\\x1B[2J.hdm: GAME\\PLV_KEY.DAT: the image file could not be opened: No such file or "
            "directory (error 53)");
  testing::FatBuilder volume(testing::FatFormat{});
  volume.directory("GAME");
  const std::vector<std::uint8_t> image = testing::withFdiHeader(volume.bytes(), {8, 2, 8, 512});
  writeBytes("disk.fdi", std::string(image.begin(), image.end()));
  keystore::ImageKeyStore noKeyFile("disk.fdi", "game/plv_key.dat");
  // Nothing at the path given: the status of a key file the user has to name.
  EXPECT_EQ(failureOf([&] { loadKeyFile(noKeyFile, c); }, kKeyFileNotChosenExitCode),
            "tarv: disk.fdi: game/plv_key.dat: no file \"PLV_KEY.DAT\" in directory \"GAME\" (error 53); "
            "'plvkey init --image IMAGE --path PATH' writes the default layout");
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(53)), std::string::npos);
}

}  // namespace
}  // namespace tarv::app
