// The tool's own load and save of plv_key.dat: a failure ends the program with the report
// located at the tool's call, the quit key acts between the steps of the load, and the save
// is a single step.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/key_file_steps.h"
#include "errors/fatal_error_messages.h"
#include "keyfile/key_file.h"
#include "keyfile/key_file_layout.h"
#include "machine/key_codes.h"
#include "platform/keyboard/key_traps.h"
#include "platform/run/call_site.h"
#include "platform/run/fatal_error.h"
#include "platform/run/program_end.h"
#include "support/platform_fixture.h"
#include "support/scratch_directory.h"

namespace tarv::app {
namespace {

using keyfile::KeyFileContents;
using keyfile::KeyFileOrigin;
using keyfile::kKeyFileName;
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

// How many of the process's open files are the key file.
int openKeyFiles() {
  int count = 0;
  for (const std::string& fd : testing::namesIn("/proc/self/fd")) {
    char target[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string t(target, static_cast<std::size_t>(n));
    if (t.size() >= 11 && t.compare(t.size() - 11, 11, "plv_key.dat") == 0) ++count;
  }
  return count;
}

class ToolKeyFile : public tarv::testing::PlatformFixture {
 protected:
  // The report's location line for a failure raised at `line` of this file.
  static std::string locationAtLine(int line, platform::CallSite here = platform::CallSite::current()) {
    const platform::FailureLocation at = platform::failureLocationOf(here);
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, static_cast<unsigned>(line));
    return text;
  }

  testing::ScratchWorkingDirectory dir;
  KeyFileOrigin origin;
};

TEST_F(ToolKeyFile, LoadsTheKeyFileOfTheCurrentDirectory) {
  writeBytes("plv_key.dat", countingFile());
  KeyFileContents c;
  loadKeyFile(c, origin);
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

TEST_P(FailedLoadTest, EndsTheProgramWithTheReportAtTheCallersSite) {
  const FailedLoad& k = GetParam();
  if (k.present) writeBytes("plv_key.dat", k.bytes);
  KeyFileContents c;
  int line = 0;
  try {
    line = __LINE__ + 1;
    loadKeyFile(c, origin);
    ADD_FAILURE() << "the load returned";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, platform::kFailedExitCode);
    EXPECT_EQ(end.failure, k.failure);
  }
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(k.error)), std::string::npos);
  EXPECT_NE(host.consoleOutput.find(" at address " + locationAtLine(line) + "\r\n"), std::string::npos)
      << "the location is the tool's call, not a line inside the load";
  EXPECT_EQ(openKeyFiles(), 0) << "the key file is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedLoadTest,
    ::testing::Values(
        FailedLoad{false, "", 53,
                   "tarv: plv_key.dat: No such file or directory (error 53); 'plvkey init' writes the default layout",
                   "no key file: the system's reason, and how to make one"},
        FailedLoad{true, "1,2\r\n", 62, "tarv: plv_key.dat: end of file: the file ends before its 34th number (error 62)",
                   "too few numbers: no system reason, the error's own meaning"},
        FailedLoad{true, "1E+39", 6, "tarv: plv_key.dat: overflow: a number beyond the single-precision range (error 6)",
                   "a number out of range"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return "Error" + std::to_string(info.param.error); });

// The quit key pressed while the load runs: it takes effect at the next step boundary, the
// load goes no further, and the file is closed as the program ends. The parameter is the
// boundary at which STOP arrives: 1 follows the open, 2 to 18 follow each line, 19 the
// close.
class QuitDuringLoad : public ToolKeyFile, public ::testing::WithParamInterface<int> {};

TEST_P(QuitDuringLoad, EndsTheLoadAtThatBoundary) {
  const int boundary = GetParam();
  writeBytes("plv_key.dat", countingFile());
  int pumps = 0;
  host.onPump = [&](platform::Host::PumpPoint) {
    if (++pumps == boundary) host.deliver({machine::Keystroke::press(machine::key::kStop)});
  };
  int fired = 0;
  platform::armKeyTrap(30, [&] {
    ++fired;
    throw platform::ProgramEnd{0};
  });
  platform::enableKeyTrap(30);
  KeyFileContents c;
  EXPECT_THROW(loadKeyFile(c, origin), platform::ProgramEnd);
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
  saveKeyFile(c, origin);
  EXPECT_EQ(host.pumps, pumpsBefore) << "no event is looked at during the save";
  EXPECT_EQ(readBytes("plv_key.dat"), keyFileText(c));
  EXPECT_EQ(openKeyFiles(), 0);
}

TEST_F(ToolKeyFile, AFailedSaveEndsTheProgramAndLeavesTheFile) {
  writeBytes("plv_key.dat", countingFile());
  ASSERT_EQ(::chmod("plv_key.dat", 0444), 0);
  int line = 0;
  try {
    line = __LINE__ + 1;
    saveKeyFile(KeyFileContents{}, origin);
    ADD_FAILURE() << "the save returned";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, platform::kFailedExitCode) << "a save that did not happen is no success";
    EXPECT_EQ(end.failure,
              "tarv: plv_key.dat: Permission denied (error 75); not saved: the file holds what it held before");
  }
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(75)), std::string::npos);
  EXPECT_NE(host.consoleOutput.find(locationAtLine(line)), std::string::npos);
  EXPECT_EQ(readBytes("plv_key.dat"), countingFile());
  EXPECT_EQ(testing::namesIn("."), std::set<std::string>{"plv_key.dat"});
}

}  // namespace
}  // namespace tarv::app
