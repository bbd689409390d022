#pragma once
// NP2kai's text file reader, which its cfg (or rc) file and key.txt share: a UTF-8 mark at
// the start is skipped and a UTF-16 file is not read at all; CR, LF and CR LF end a line;
// a line keeps as many bytes as the reader's buffer holds, the rest of it is lost; and the
// reader sees a line as a C string, so it ends at a NUL byte.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarv::keymap::config {

struct Np2kaiLine {
  std::size_t number;     // from 1
  std::string_view text;  // what NP2kai keeps of it
  bool cut;               // longer than `kept`: NP2kai lost the rest
};

struct Np2kaiText {
  bool utf16 = false;  // NP2kai reads none of it
  std::vector<Np2kaiLine> lines;
};

// `kept`: the bytes a line keeps (its buffer less the NUL): 511 for the cfg, 255 for key.txt.
Np2kaiText np2kaiTextLines(std::string_view text, std::size_t kept);

}  // namespace tarv::keymap::config
