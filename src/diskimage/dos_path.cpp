#include "diskimage/dos_path.h"

#include <cstdint>

#include "encoding/shift_jis.h"

namespace tarv::diskimage {

namespace {

DiskError badPath(std::string_view text, const std::string& why) {
  return diskError(errors::kBadPathName, "the path " + quoted(text) + " " + why);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DiskError parseDosPath(std::string_view text, DosPath& path) {
  path = DosPath{};
  if (text.size() > kLongestPath) return badPath(text.substr(0, 40), "is longer than 255 bytes");
  std::string_view rest = text;
  // No ":" can be the second byte of a Shift-JIS character.
  if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    path.volume = std::string(rest.substr(0, colon));
    if (path.volume.empty()) return badPath(text, "has nothing before its \":\" to name a volume");
    rest.remove_prefix(colon + 1);
  }
  if (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
  if (rest.empty()) return badPath(text, "names no file");

  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    // The second byte of a Shift-JIS character may be 5C, which is then no separator.
    if (i < rest.size() && encoding::isShiftJisLeadByte(static_cast<std::uint8_t>(rest[i])) && i + 1 < rest.size()) {
      ++i;
      continue;
    }
    if (i < rest.size() && !isSeparator(rest[i])) continue;
    const std::string_view name = rest.substr(start, i - start);
    if (name.empty()) return badPath(text, i == rest.size() ? "ends in a separator" : "holds an empty name");
    const std::optional<PackedName> packed = packName(name);
    if (!packed) return badPath(text, "holds " + quoted(name) + ", which is no DOS 8.3 name");
    path.names.push_back(*packed);
    start = i + 1;
  }
  return {};
}

std::string joinedPath(const std::string& directory, const PackedName& name) {
  return directory.empty() ? nameText(name) : directory + "\\" + nameText(name);
}

}  // namespace tarv::diskimage
