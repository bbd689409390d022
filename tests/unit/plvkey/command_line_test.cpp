/*
 * Checks how an argument list becomes either a CommandLine or a UsageError, the two results held
 * in one variant. Accepted lists are compared field by field, including the defaults for what was
 * not given. Refused ones are compared by their exact message and by the command whose help
 * applies, which is kNone until a command has been recognised. Nothing here opens a file, so the
 * names in the tables need not exist.
 */
#include "plvkey/commands/command_line.h"

#include <gtest/gtest.h>

namespace tarv::plvkey::commands {
namespace {

// One accepted argument list with the fields it must produce.
struct AcceptedCase {
  std::vector<std::string> args;
  Command command;
  std::string file;
  std::vector<std::string> operands;
  bool json, force, help;
  const char* why;
};

TEST(PlvkeyCommandLine, Accepted) {
  // Where an argument stands decides what it means. For set, the words that are not options stay
  // operands and the file comes only from --file, while for show, check and init the single
  // operand is the file. A request for help lifts the other checks: "set --help" passes without
  // its three operands, and "show --bogus -h" passes despite the unknown option.
  const AcceptedCase cases[] = {
      {{"show"}, Command::kShow, "plv_key.dat", {}, false, false, false, "the file defaults to the current directory's"},
      {{"show", "other.dat"}, Command::kShow, "other.dat", {}, false, false, false, "FILE as an operand"},
      {{"show", "--file", "x.dat", "--json"}, Command::kShow, "x.dat", {}, true, false, false, "--file and --json"},
      {{"show", "--json", "--file=y.dat"}, Command::kShow, "y.dat", {}, true, false, false, "--file=FILE"},
      {{"check", "--", "-odd.dat"}, Command::kCheck, "-odd.dat", {}, false, false, false, "-- lets a file start with -"},
      {{"set", "2p", "bomb", "Z"}, Command::kSet, "plv_key.dat", {"2p", "bomb", "Z"}, false, false, false, "the brief form"},
      {{"set", "1", "up", "SHIFT", "CTRL", "--file", "k.dat"}, Command::kSet, "k.dat", {"1", "up", "SHIFT", "CTRL"},
       false, false, false, "several keys and --file after them"},
      {{"set", "--file", "k.dat", "1", "up", "-"}, Command::kSet, "k.dat", {"1", "up", "-"}, false, false, false,
       "a lone - is the minus key, not an option"},
      {{"set", "1", "up", "--", "--x"}, Command::kSet, "plv_key.dat", {"1", "up", "--x"}, false, false, false,
       "after --, anything is an operand"},
      {{"init", "--force"}, Command::kInit, "plv_key.dat", {}, false, true, false, "--force"},
      {{"init", "new.dat"}, Command::kInit, "new.dat", {}, false, false, false, "init with FILE"},
      {{"set", "--help"}, Command::kSet, "plv_key.dat", {}, false, false, true, "help needs no operands"},
      {{"show", "--bogus", "-h"}, Command::kShow, "plv_key.dat", {}, false, false, true, "help wins over a bad option"},
      {{"help", "set"}, Command::kHelp, "plv_key.dat", {"set"}, false, false, false, "help for a command"},
      {{"keys"}, Command::kKeys, "plv_key.dat", {}, false, false, false, "keys takes nothing"},
  };
  for (const AcceptedCase& c : cases) {
    const ParsedCommandLine parsed = parseCommandLine(c.args);
    const auto* line = std::get_if<CommandLine>(&parsed);
    // The streamed text is evaluated only when the assertion fails, so std::get does not throw for
    // an accepted line. ASSERT also ends the test before the null pointer could be used below.
    ASSERT_NE(line, nullptr) << c.why << ": " << std::get<UsageError>(parsed).message;
    EXPECT_EQ(line->command, c.command) << c.why;
    EXPECT_EQ(line->file, c.file) << c.why;
    EXPECT_EQ(line->operands, c.operands) << c.why;
    EXPECT_EQ(line->json, c.json) << c.why;
    EXPECT_EQ(line->force, c.force) << c.why;
    EXPECT_EQ(line->help, c.help) << c.why;
  }
}

struct RefusedCase {
  std::vector<std::string> args;
  Command command;  // whose help the message points to
  std::string message;
  const char* why;
};

TEST(PlvkeyCommandLine, Refused) {
  // An option is judged by the command it follows: --json is fine for show but unknown to check,
  // and --image is unknown to keys. That last case names the option, not "a.hdm" as an argument
  // too many. An option that takes no value is quoted with the value attached, as in
  // '--force=yes'. Giving the file by two routes is refused, even when neither route alone would
  // be wrong.
  const RefusedCase cases[] = {
      {{}, Command::kNone, "no command given", "nothing to do"},
      {{"frobnicate"}, Command::kNone, "unknown command 'frobnicate'", "an unknown command"},
      {{"--json"}, Command::kNone, "unknown option '--json'", "an option before any command"},
      {{"show", "--force"}, Command::kShow, "unknown option '--force' for show", "an option of another command"},
      {{"check", "--json"}, Command::kCheck, "unknown option '--json' for check", "check has no JSON"},
      {{"show", "a.dat", "b.dat"}, Command::kShow, "too many arguments for show: 'b.dat'", "one file only"},
      {{"show", "a.dat", "--file", "b.dat"}, Command::kShow, "the file is given twice (as FILE and with --file)",
       "FILE and --file together"},
      {{"show", "--file"}, Command::kShow, "--file needs a file name", "--file at the end"},
      {{"show", "--file="}, Command::kShow, "--file needs a file name, not an empty one", "an empty --file="},
      {{"show", ""}, Command::kShow, "the file name is empty", "an empty FILE operand"},
      {{"show", "--file", "a", "--file", "b"}, Command::kShow, "--file is given twice", "--file twice"},
      {{"set", "1p", "bomb"}, Command::kSet, "set needs 3 or more arguments", "no key"},
      {{"keys", "x"}, Command::kKeys, "too many arguments for keys: 'x'", "keys takes no operand"},
      {{"init", "--force=yes"}, Command::kInit, "unknown option '--force=yes' for init", "--force takes no value"},
      {{"show", "a.dat", "--image", "disk.hdi"}, Command::kShow,
       "the key file is given twice (as a file, and as one inside --image)", "FILE and an image together"},
      {{"set", "1p", "bomb", "Z", "--file", "a.dat", "--image=disk.hdi"}, Command::kSet,
       "the key file is given twice (as a file, and as one inside --image)", "--file and an image together"},
      {{"check", "--path", "GAME\\PLV_KEY.DAT"}, Command::kCheck,
       "--path needs --image: it is a path inside a disk image", "a path inside no image"},
      {{"init", "--image", "a.hdm", "--image", "b.hdm"}, Command::kInit, "--image is given twice", "two images"},
      {{"keys", "--image", "a.hdm"}, Command::kKeys, "unknown option '--image' for keys", "keys reads no key file"},
  };
  for (const RefusedCase& c : cases) {
    const ParsedCommandLine parsed = parseCommandLine(c.args);
    const auto* refused = std::get_if<UsageError>(&parsed);
    // Ends the test if the list was accepted, since refused would then be null and the next lines
    // read through it.
    ASSERT_NE(refused, nullptr) << c.why;
    EXPECT_EQ(refused->command, c.command) << c.why;
    EXPECT_EQ(refused->message, c.message) << c.why;
  }
}

TEST(PlvkeyCommandLine, AnImageAndAPathInItNameTheKeyFileOfEveryCommandThatReadsOne) {
  // Both spellings are mixed on purpose, --image with a separate value and --path with an equals
  // sign, so each command is tried with both.
  for (const char* command : {"show", "check", "init"}) {
    const ParsedCommandLine parsed =
        parseCommandLine({command, "--image", "disk.hdi", "--path=game/plv_key.dat"});
    const auto* line = std::get_if<CommandLine>(&parsed);
    ASSERT_NE(line, nullptr) << command << ": " << std::get<UsageError>(parsed).message;
    EXPECT_EQ(line->image, "disk.hdi") << command;
    EXPECT_EQ(line->path, "game/plv_key.dat") << command;
    // With an image, the key file has not been named as an ordinary file. This flag tells such a
    // name from the default, which the file field alone could not do if a user typed the default
    // name.
    EXPECT_FALSE(line->fileGiven) << command;
  }
  // Here set is tried by itself because it needs operands. They must come through unchanged, with
  // neither the option nor its value among them.
  const ParsedCommandLine set = parseCommandLine({"set", "2p", "bomb", "Z", "--image=disk.d88"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(set));
  EXPECT_EQ(std::get<CommandLine>(set).image, "disk.d88");
  EXPECT_EQ(std::get<CommandLine>(set).path, std::nullopt) << "the image's one PLV_KEY.DAT";
  EXPECT_EQ(std::get<CommandLine>(set).operands, (std::vector<std::string>{"2p", "bomb", "Z"}));
}

TEST(PlvkeyCommandLine, VersionAndHelpBeforeAnyCommand) {
  // Without a command these options are enough by themselves. If the parser refused one, std::get
  // would throw and the test would fail.
  EXPECT_TRUE(std::get<CommandLine>(parseCommandLine({"--version"})).version);
  EXPECT_TRUE(std::get<CommandLine>(parseCommandLine({"--help"})).help);
  // The word "nonsense" would be refused as a command, but the -h before it wins.
  EXPECT_TRUE(std::get<CommandLine>(parseCommandLine({"-h", "nonsense"})).help);
}

}  // namespace
}  // namespace tarv::plvkey::commands
