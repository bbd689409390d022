/*
 * Builds a CamelCase test name in one pass over the text, carrying only whether the next letter
 * begins a word.
 */
#include "case_names.h"

namespace tarv::testing {

std::string caseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (const char c : text) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    if (c == '\'') continue;  // "the system's reason" -> TheSystemsReason
    if (!lower && !upper && !digit) {
      wordStart = true;
      continue;
    }
    // A digit also uses up the word start, so "2nd row" gives 2ndRow.
    name += wordStart && lower ? static_cast<char>(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return name;
}

}  // namespace tarv::testing
