#pragma once
// Names for the cases of parameterised tests. A case named from its own description reads
// the same on every run, so it can be picked with `ctest -R` or --gtest_filter; without a
// name GoogleTest numbers the cases, and the numbers shift when a case is added.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tarv::testing {

// "row 26 is below the screen" -> "Row26IsBelowTheScreen": the ASCII letters and digits of
// `text`, each word's first letter in capitals; an apostrophe is left out, every other byte
// separates words.
std::string caseName(std::string_view text);

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that say why they exist in a
// member `why`. Two cases with the same description fail the suite at start.
struct NamedByWhy {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.why);
  }
};

}  // namespace tarv::testing
