#include "options/value_options.h"

namespace tarv::options {

bool isOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

bool isHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

std::string unknownOption(std::string_view arg) { return "unknown option '" + std::string(arg) + "'"; }

OptionRead readValueOption(std::span<const ValueOption> options, const std::vector<std::string>& args,
                           std::size_t& i) {
  const std::string& arg = args[i];
  for (const ValueOption& option : options) {
    const std::string_view name = option.name;
    const auto needs = [&] { return std::string(name) + " needs " + std::string(option.what); };
    std::string value;
    if (arg == name) {
      if (i + 1 == args.size()) return {true, needs()};
      value = args[++i];
    } else if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
      value = arg.substr(name.size() + 1);
    } else {
      continue;
    }
    if (value.empty()) return {true, needs() + ", not an empty one"};
    if (*option.into) return {true, std::string(name) + " is given twice"};
    *option.into = std::move(value);
    return {true, {}};
  }
  return {};
}

std::optional<std::string> pathWithoutImage(const std::optional<std::string>& image,
                                            const std::optional<std::string>& path) {
  if (path && !image) return "--path needs --image: it is a path inside a disk image";
  return std::nullopt;
}

}  // namespace tarv::options
