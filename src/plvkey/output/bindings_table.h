#pragma once
// The table that `plvkey show` prints: both players' bindings by action, with the keys they
// name, their numbers as the file holds them, the spacer, then the problems and notes.

#include <string>
#include <vector>

#include "keyfile/key_bindings.h"
#include "plvkey/binding_problems.h"

namespace tarv::plvkey::output {

// `fileName` is shown as given, made safe for a terminal. UTF-8, lines ended by LF.
std::string bindingsTable(std::string_view fileName, const keyfile::KeyFileContents& contents,
                          const std::vector<Problem>& problems);

// The problems and notes alone, one "  line" each under a heading; empty when there are none.
std::string problemList(const std::vector<Problem>& problems);

}  // namespace tarv::plvkey::output
