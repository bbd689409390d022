// tarv's command line: nothing, or a disk image and the key file's path in it; help and
// the version win over anything else; everything else is a usage error naming what was
// wrong.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/tool_arguments.h"

namespace tarv::app {
namespace {

using Action = ToolArguments::Action;

// The parser's result is a variant, so each row first has to prove that it holds ToolArguments
// before its fields are read. The rows expect std::nullopt for an option not given, which keeps
// "absent" apart from an empty value.
TEST(ToolArguments, Accepted) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> image;
    std::optional<std::string> path;
    const char* why;
  } const cases[] = {
      {{}, Action::kRun, std::nullopt, std::nullopt, "nothing: plv_key.dat of the current directory"},
      {{"--image", "disk.hdi"}, Action::kRun, "disk.hdi", std::nullopt, "an image, its one PLV_KEY.DAT"},
      {{"--image=disk.hdi", "--path=GAME\\PLV_KEY.DAT"}, Action::kRun, "disk.hdi", "GAME\\PLV_KEY.DAT", "joined values"},
      {{"--path", "game/plv_key.dat", "--image", "-odd.hdm"}, Action::kRun, "-odd.hdm", "game/plv_key.dat",
       "any order; a value may start with -"},
      {{"--image", "disk.hdi", "--"}, Action::kRun, "disk.hdi", std::nullopt, "a -- that ends nothing"},
      {{"--bogus", "--help"}, Action::kHelp, std::nullopt, std::nullopt, "help wins over a bad option"},
      {{"-h"}, Action::kHelp, std::nullopt, std::nullopt, "-h"},
      {{"--image", "x", "--version"}, Action::kVersion, std::nullopt, std::nullopt, "the version"},
  };
  for (const Case& k : cases) {
    const auto parsed = parseToolArguments(k.args);
    const auto* arguments = std::get_if<ToolArguments>(&parsed);
    // std::get on the error alternative would throw for an accepted row, but the streamed text is
    // evaluated only when the assertion fails, and then the variant does hold the error.
    ASSERT_NE(arguments, nullptr) << k.why << ": " << std::get<ToolUsageError>(parsed).message;
    EXPECT_EQ(arguments->action, k.action) << k.why;
    // Help and version rows end here, so their image and path are not compared: the row with
    // --image x and --version says nothing of what becomes of x.
    if (k.action != Action::kRun) continue;
    EXPECT_EQ(arguments->image, k.image) << k.why;
    EXPECT_EQ(arguments->path, k.path) << k.why;
  }
}

// Messages are compared whole, so a change of wording has to be made here too. In the row with --
// before --help, the -- makes --help a plain argument, so help does not win there.
TEST(ToolArguments, Refused) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"plv_key.dat"},
       "unexpected argument 'plv_key.dat': the key file is plv_key.dat of the current directory, or the one inside "
       "--image IMAGE"},
      {{"--image", "a.hdm", "--", "--help"}, "unexpected argument '--help': the key file is plv_key.dat of the "
                                             "current directory, or the one inside --image IMAGE"},
      {{"-x"}, "unknown option '-x'"},
      {{"--image"}, "--image needs a value"},
      {{"--image="}, "--image needs a value, not an empty one"},
      {{"--image", "a.hdm", "--image", "b.hdm"}, "--image is given twice"},
      {{"--path", "GAME\\PLV_KEY.DAT"}, "--path needs --image: it is a path inside a disk image"},
      {{"--image", "a.hdm", "--path"}, "--path needs a value"},
  };
  for (const Case& k : cases) {
    const auto parsed = parseToolArguments(k.args);
    const auto* refused = std::get_if<ToolUsageError>(&parsed);
    ASSERT_NE(refused, nullptr) << k.message;
    EXPECT_EQ(refused->message, k.message);
  }
}

TEST(ToolArguments, TheHelpNamesEveryOptionAndTheVersionTheTool) {
  const std::string help(toolHelpText("keys as mame sends them (named by --emulator)"));
  EXPECT_EQ(help.rfind("Usage: tarv [--image IMAGE [--path PATH]] [--emulator NAME]\n", 0), 0u);
  for (const char* option : {"--image IMAGE", "--path PATH", "--emulator NAME", "-h, --help", "--version"}) {
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  }
  EXPECT_NE(help.find("\nNow: keys as mame sends them (named by --emulator).\n"), std::string::npos)
      << "the help ends with the keys a capture would store";
  EXPECT_EQ(std::string(toolVersionText()).rfind("tarv ", 0), 0u);
}

}  // namespace
}  // namespace tarv::app
