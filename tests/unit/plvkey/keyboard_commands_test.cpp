// `plvkey show --keyboard` and `plvkey show --svg` against real key files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "plvkey/commands/commands.h"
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

// The search resumes one byte after each hit, so hits that overlap would be counted separately.
// The parts searched for below cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets a scratch directory of its own with the default layout written into plv_key.dat,
// so no test sees a file another one left behind.
class PlvkeyPictureCommand : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a key
  // file that was not written.
  void SetUp() override { ASSERT_EQ(tarv::testing::writeKeyFileAt(keyFile, commands::defaultLayout()).number, 0); }
  ScratchDirectory dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string keyFile = (dir / "plv_key.dat");
};

TEST_F(PlvkeyPictureCommand, KeyboardFollowsTheTerminalItPrintsTo) {
  output::OutputTerminal terminal;
  terminal.isTerminal = true;
  terminal.termVariable = "xterm-256color";
  terminal.terminalColumns = 120;
  const Outcome wide = plvkey({"show", "--keyboard", keyFile}, terminal);
  EXPECT_EQ(wide.code, kExitOk) << wide.err;
  // 30;46 is black on cyan, the colour of 1P's marks. It needs both isTerminal and a TERM that has
  // colours.
  EXPECT_NE(wide.out.find("\x1b[30;46m"), std::string::npos) << "colours on a terminal";
  EXPECT_NE(wide.out.find("│ TAB │"), std::string::npos);
  EXPECT_NE(wide.out.find("│INS │DEL │ │HOME│HELP│"), std::string::npos)
      << "120 columns: the keypad beside the edit keys\n" << wide.out;

  // The same terminal object is used again: it is still a terminal 120 columns wide, so the two
  // variables have to override what the terminal itself says.
  terminal.noColorVariable = "1";
  terminal.columnsVariable = "80";
  const Outcome narrow = plvkey({"show", "--keyboard", keyFile}, terminal);
  EXPECT_EQ(narrow.out.find('\x1b'), std::string::npos) << "NO_COLOR";
  EXPECT_EQ(narrow.out.find("│DEL │ │HOME│"), std::string::npos) << "COLUMNS=80: the keypad below";
  // The keypad row stands alone on its line, moved right by 54 spaces. The line ends at both sides
  // of the pattern rule out any other key on that line.
  EXPECT_NE(narrow.out.find("\n" + std::string(54, ' ') + "│HOME│HELP│ -  │ /  │\n"), std::string::npos)
      << narrow.out;
}

TEST_F(PlvkeyPictureCommand, SvgGoesToTheFileNamedOrToStandardOutput) {
  const std::string svgPath = (dir / "keys.svg");
  const Outcome written = plvkey({"show", "--svg", svgPath, keyFile});
  ASSERT_EQ(written.code, kExitOk) << written.err;
  EXPECT_EQ(written.out, "Wrote the keyboard picture to " + svgPath + ".\n");
  const std::string svg = readBytes(svgPath);
  // rfind with position 0 can match only at the very start, so it tests a prefix without searching
  // the rest of the document.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(count(svg, "class=\"key\""), 105u) << "104 keys, SHIFT on two caps";
  // Each default binding has a key to itself. A key shared by two actions would take the conflict
  // colour instead and lower these counts.
  EXPECT_EQ(count(svg, "fill=\"#6fa8dc\" stroke=\"#4d4d4d\" class=\"key\""), 8u) << "1P's eight keys";
  EXPECT_EQ(count(svg, "fill=\"#f6b26b\" stroke=\"#4d4d4d\" class=\"key\""), 8u) << "2P's eight keys";
  EXPECT_NE(svg.find("Noto Sans CJK JP"), std::string::npos) << "a Japanese face in the font list";

  // The key file comes through --file here and as the operand above; both ways must lead to the
  // same document.
  const Outcome printed = plvkey({"show", "--svg", "-", "--file", keyFile});
  EXPECT_EQ(printed.code, kExitOk);
  EXPECT_EQ(printed.out, svg) << "--svg - prints the same document";

  // svgPath still holds the picture of the first run, so this one has to write over it.
  const Outcome again = plvkey({"show", "--svg", svgPath, keyFile});
  EXPECT_EQ(again.code, kExitOk) << "an existing picture is replaced";
}

TEST_F(PlvkeyPictureCommand, SvgNeverReplacesTheKeyFile) {
  // The bytes are kept from before any run, so even a rewrite that leaves a valid key file would
  // show.
  const std::string before = readBytes(keyFile);
  ASSERT_EQ(::symlink(keyFile.c_str(), (dir / "link.svg").c_str()), 0);
  // Only the first name equals the key file's as a string. The other two reach the same file
  // through ./ and through a symbolic link, so comparing the names alone would let them pass.
  const struct {
    std::string svg;
    const char* why;
  } cases[] = {
      {keyFile, "the same name"},
      {(dir / "./plv_key.dat"), "another name of the same file"},
      {(dir / "link.svg"), "a link to it"},
  };
  for (const auto& c : cases) {
    const Outcome run = plvkey({"show", "--svg", c.svg, keyFile});
    EXPECT_EQ(run.code, kExitUsage) << c.why;
    EXPECT_EQ(run.out, "") << c.why;
    EXPECT_NE(run.err.find("--svg names the key file"), std::string::npos) << c.why << ": " << run.err;
    // Checked after each case, so a failure names the spelling that got through to the file.
    EXPECT_EQ(readBytes(keyFile), before) << c.why;
  }
}

TEST_F(PlvkeyPictureCommand, AKeyFileThatCannotBeReadIsAKeyFileError) {
  // Both views get a key file that does not exist. args[1] is the option, which tells the two runs
  // apart in a failure message.
  for (const auto& args : {std::vector<std::string>{"show", "--keyboard", (dir / "missing.dat")},
                           std::vector<std::string>{"show", "--svg", (dir / "out.svg"), (dir / "missing.dat")}}) {
    const Outcome run = plvkey(args);
    EXPECT_EQ(run.code, kExitFileError) << args[1];
    EXPECT_EQ(run.out, "") << args[1];
    // The message must start with the program's name and the path as it was given; only the text
    // after that is left open here.
    EXPECT_EQ(run.err.rfind("plvkey: " + (dir / "missing.dat") + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("(ERR=53)"), std::string::npos) << run.err;
  }
  // Checked after both runs: the --svg run must fail on reading before it creates its output file.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.svg")) << "no picture of a file never read";
}

TEST_F(PlvkeyPictureCommand, APictureThatCannotBeWrittenIsAnOutputError) {
  // Three different failures: the file cannot be created, the target is a directory (joining an
  // empty name leaves a path that ends in a slash), and every write fails, which is what Linux's
  // /dev/full does.
  const struct {
    std::string svg;
    std::string reason;
    const char* why;
  } cases[] = {
      {(dir / "nodir/out.svg"), "No such file or directory", "the picture's directory is missing"},
      {(dir / ""), "Is a directory", "the picture's name is a directory"},
      {"/dev/full", "No space left on device", "a device that takes nothing"},
  };
  for (const auto& c : cases) {
    const Outcome run = plvkey({"show", "--svg", c.svg, keyFile});
    EXPECT_EQ(run.code, kExitOutputError) << c.why;
    EXPECT_EQ(run.out, "") << c.why;
    // The whole of the error stream is compared, so the path stands as the user typed it and
    // exactly one line is printed.
    EXPECT_EQ(run.err, "plvkey: " + c.svg + ": the keyboard picture could not be written: " + c.reason + "\n") << c.why;
  }
}

// A device, a FIFO or the pipe behind /dev/stdout cannot be replaced by a file: the picture
// goes into it as a shell's redirection would put it, and no note follows it there.
TEST_F(PlvkeyPictureCommand, SvgToAStreamIsWrittenIntoIt) {
  // Taken from standard output first, to give both the expected bytes and the size the FIFO must
  // be able to hold.
  const std::string svg = plvkey({"show", "--svg", "-", keyFile}).out;
  const Outcome toNull = plvkey({"show", "--svg", "/dev/null", keyFile});
  EXPECT_EQ(toNull.code, kExitOk) << toNull.err;
  EXPECT_EQ(toNull.out, "") << "no note";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")) << "still the device";

  // The reading end is open before plvkey runs, with room for the whole picture, so the
  // test reads it afterwards and never waits on a FIFO nobody opened.
  const std::string fifo = dir / "picture.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // With O_NONBLOCK, opening for reading returns at once though no writer exists yet. It also
  // keeps the read loop below from hanging.
  const int reading = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reading, 0);
  // F_SETPIPE_SZ returns the capacity really set, here at least the 1 MiB asked for (1 << 20).
  // Nothing is read until plvkey returns, so a smaller pipe could fill up and block the write for
  // good.
  ASSERT_GE(::fcntl(reading, F_SETPIPE_SZ, 1 << 20), static_cast<int>(svg.size()));
  const Outcome toFifo = plvkey({"show", "--svg", fifo, keyFile});
  std::string received;
  char chunk[4096];
  // An empty FIFO gives 0 once its writers have closed it and -1 while one is still open; either
  // value ends the loop.
  for (ssize_t n; (n = ::read(reading, chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
  ::close(reading);
  EXPECT_EQ(toFifo.code, kExitOk) << toFifo.err;
  EXPECT_EQ(toFifo.out, "");
  // Equality also shows that the "Wrote the keyboard picture" note did not follow the picture into
  // the FIFO.
  EXPECT_EQ(received, svg) << "the whole picture through the FIFO";
  EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the FIFO stays a FIFO";
}

}  // namespace
}  // namespace tarv::plvkey
