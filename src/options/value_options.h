#pragma once
// What tarv's command line and plvkey's share: what an option is, the options that take a
// value ("--image disk.hdi" or "--image=disk.hdi"), and the one rule between --image and
// --path. The messages are a usage error's line without the tool's name, and may hold
// outside text unescaped.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::options {

// An argument that starts with '-' and is more than that ("-" alone names standard input
// or output where a tool takes a file).
bool isOption(std::string_view arg);
bool isHelp(std::string_view arg);  // -h or --help

// "unknown option 'ARG'".
std::string unknownOption(std::string_view arg);

// An option that takes a value, given once at most.
struct ValueOption {
  std::string_view name;  // "--image"
  std::string_view what;  // what the value is, for the message of a missing one: "a file name"
  std::optional<std::string>* into;
};

struct OptionRead {
  bool matched = false;  // args[i] is one of the options, and i has moved past its value
  std::string error;     // why it is refused: a missing or an empty value, an option given twice
};

// Whichever of `options` args[i] is, as "--name VALUE" or "--name=VALUE": its value into the
// option's `into`. Nothing matched when args[i] is none of them.
OptionRead readValueOption(std::span<const ValueOption> options, const std::vector<std::string>& args,
                           std::size_t& i);

// A key file inside a disk image: --path names it inside --image, and means nothing
// without it. The refusal of a --path without an --image, or nothing.
std::optional<std::string> pathWithoutImage(const std::optional<std::string>& image,
                                            const std::optional<std::string>& path);

}  // namespace tarv::options
